#pragma once
// The Sintegra file as the state's validator reads it, from the public layout of Convênio ICMS
// 57/95: every fault of a file's bytes (line lengths and characters, the registers' order, each
// field's kind, the documents' check digits, the CFOP against the partner's state and the model
// against the document, by the writer's own table of CFOP rules; each item under a 50 of its CNPJ,
// model, series, number and CFOP, its product in a 75; register 90's totals). No fault: an empty
// list.

#include <QByteArray>
#include <QDate>
#include <QStringList>

namespace kvt::test {

QStringList LeiautePublico(const QByteArray& bytes, const QDate& inicial, const QDate& final);

}  // namespace kvt::test
