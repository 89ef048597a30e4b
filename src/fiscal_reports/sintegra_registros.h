#pragma once
// The lines of the Sintegra file (Convênio ICMS 57/95, structure "3"), as the state's validator
// reads them: each 126 characters of ASCII, beginning with the register type. Text fields carry
// their value with accents folded and any control or foreign character as a blank, left-aligned;
// numeric fields carry digits only, right-aligned and zero-filled. A value no field can hold
// (negative, more digits than the field, a note number that is no number) throws CampoInvalido
// naming the field, so no line of another length is ever written.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kvt::fiscal_reports::sintegra {

constexpr int kTamanhoLinha = 126;

struct CampoInvalido : std::runtime_error {
    CampoInvalido(const QString& campo, const QString& valor);
    QString campo, valor;
};

// A text as the file carries it: accents folded ("Â" is "A", "ç" is "c"), every control
// character and every character without an ASCII form a blank.
QString Ascii(const QString& valor);
// Text field: the first n characters of the ASCII text, blanks on the right.
QString Texto(const QString& valor, int n);
// Number of `inteiros` + `decimais` digits: rounded half away from zero to `decimais` places,
// zero-padded, no sign or point ("17,00" in 2 + 2 is "1700").
QString Numero(kvt::Currency valor, int inteiros, int decimais, const QString& campo);
// Whole number of n digits, zero-padded.
QString Inteiro(qint64 valor, int n, const QString& campo);
// The digits of a text, right-aligned in n zeros; more digits than n throw.
QString Digitos(const QString& valor, int n, const QString& campo);
// yyyymmdd.
QString Data(const QDate& d);
// A CNPJ or CPF (punctuated or not) in fourteen digits: a CPF keeps its eleven on the right.
QString Cnpj(const QString& cnpj);
// The digits among the first 20 characters, at most 14, left-aligned in 14 blanks; "ISENTO"
// and blanks when none.
QString FormataInscricaoEstadual(const QString& inscricao);
// The company's registration: the same digits, all blanks when none.
QString InscricaoEmpresa(const QString& inscricao);
// The series in 3 ("U" is the series "única").
QString Serie(const QString& serie);
// The model of a document in two digits; no digits or more than two throw.
QString Modelo(const QString& modelo);
// A note or document number, trimmed, in six digits: a longer one keeps its last six.
QString NumeroNota(const QString& numero);
// A CFOP typed or stored ("1102", "1.102") as its four digits; empty when it has not four.
QString CodigoCfop(const QString& cfop);
// A CST as its three digits; "000" when it has not three.
QString CodigoCst(const QString& cst);
// The fax of register 10 (10 digits) and the telephone of register 11 (12 digits), from the
// company's telephone: eight digits are a local number of area code 62; eleven beginning with the
// trunk zero lose it; a number longer than the field is written as zeros.
QString FaxRegistro10(const QString& telefone);
QString TelefoneRegistro11(const QString& telefone);
// "Sintegra_<mm>_<yyyy>_<Name>.TXT": the company's words capitalised and joined, "LTDA" dropped,
// and no character a file name cannot hold ("S/A" is "Sa").
QString NomeArquivoSintegra(const QDate& inicial, const QString& nomeEmpresa);

struct DadosEmpresa {
    QString cgc, inscricao, nome, cidade, uf, telefone;
    QString endereco, bairro, cep, contato;
};
QString Registro10(const DadosEmpresa& e, const QDate& inicial, const QDate& final, bool retificacao);
// `endereco` replaces the company's street when not empty; `numero` is the street number.
QString Registro11(const DadosEmpresa& e, const QString& endereco, const QString& numero);

// One invoice of the period (registers 50 and 70); the texts already formatted.
struct Nota {
    QString cnpj, inscricao, uf, modelo, serie, numero, cfop;
    QDate data;
    kvt::Currency total;
};
// A freight bill (register 70): the CFOP of an acquisition of transport.
bool EhConhecimentoFrete(const QString& cfop);
QString Registro50(const Nota& n);
QString Registro70(const Nota& n);

// One row of the item buffer: the register-54 fields already formatted.
struct Item {
    QString CNPJ, Modelo, Serie, Numero, CFOP, CST, Item, CodigoProduto, Quantidade, ValorProduto,
        ValorDesconto, BaseICMS, ValorIPI, Aliquota;
};
// The item number of the freight an invoice charges; 991 to 999 are the invoice's expenses, no
// product's.
constexpr int kItemFrete = 991;
inline bool EhItemDespesa(const QString& item) { return item.size() == 3 && item >= QStringLiteral("991"); }
// `aliquotaZerada`: periods from August 2007 write the rate as "0000".
QString Registro54(const Item& i, bool aliquotaZerada);
QString Registro75(const QDate& inicial, const QDate& final, const QString& codigoProduto, const QString& descricao,
                   const QString& unidade, kvt::Currency aliquota);
// The totals: one pair per register type the file holds, in the file's order, and "99" with every
// line of the file (these, 10, 11 and the one line 90).
QString Registro90(const QString& cgc, const QString& inscricao, const std::vector<std::pair<int, int>>& totais);

}  // namespace kvt::fiscal_reports::sintegra
