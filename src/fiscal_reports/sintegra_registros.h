#pragma once
// The lines of the Sintegra file (Convênio ICMS 57/95, structure "3"): each 126 characters, one
// byte each in Windows-1252, beginning with the register type. Every field is fitted to its width;
// a value no field can hold (negative, more digits than the field, a note number that is no whole
// number of at most six digits) throws CampoInvalido naming the field, so no line of another
// length is ever written.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <stdexcept>

namespace kvt::fiscal_reports::sintegra {

constexpr int kTamanhoLinha = 126;

struct CampoInvalido : std::runtime_error {
    CampoInvalido(const QString& campo, const QString& valor);
    QString campo, valor;
};

// Text field: the first n characters, blanks on the right.
QString Texto(const QString& valor, int n);
// Number of `inteiros` + `decimais` digits: rounded half away from zero to `decimais` places,
// zero-padded, no sign or point ("17,00" in 2 + 2 is "1700").
QString Numero(kvt::Currency valor, int inteiros, int decimais, const QString& campo);
// Whole number of n digits, zero-padded.
QString Inteiro(qint64 valor, int n, const QString& campo);
// yyyymmdd.
QString Data(const QDate& d);
// The supplier's tax number written from the left over fourteen zeros.
QString CnpjFornecedor(const QString& cnpj);
// The digits among the first 20 characters, at most 14, left-aligned in 14 blanks; "ISENTO"
// and blanks when none.
QString FormataInscricaoEstadual(const QString& inscricao);
// The company's registration: the same digits, all blanks when none.
QString InscricaoEmpresa(const QString& inscricao);
// The series in 3; `trocaU`: "U" is written as series "1".
QString Serie(const QString& serie, bool trocaU);
// A note or document number, trimmed, in six digits.
QString NumeroNota(const QString& numero);
// The fax of register 10 and the telephone of register 11, from the company's telephone.
QString FaxRegistro10(const QString& telefone);
QString TelefoneRegistro11(const QString& telefone);
// "Sintegra_<mm>_<yyyy>_<Name>.TXT": the company's words capitalised and joined, "LTDA" dropped.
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
// Register 70 for a freight bill (CFOP "2353"), else register 50.
bool EhConhecimentoFrete(const QString& cfop);
QString Registro50(const Nota& n);
QString Registro70(const Nota& n);

// One row of the item buffer: the register-54 fields already formatted.
struct Item {
    QString CNPJ, Modelo, Serie, Numero, CFOP, CST, Item, CodigoProduto, Quantidade, ValorProduto,
        ValorDesconto, BaseICMS, ValorIPI, Aliquota;
};
// `aliquotaZerada`: periods from August 2007 write the rate as "0000".
QString Registro54(const Item& i, bool aliquotaZerada);
QString Registro75(const QDate& inicial, const QDate& final, const QString& codigoProduto, const QString& descricao,
                   const QString& unidade, kvt::Currency aliquota);
QString Registro90(const QString& cgc, const QString& inscricao, int n50, int n54, int n70, int n75);

}  // namespace kvt::fiscal_reports::sintegra
