#pragma once
// The received cheques the lists, slips and diskette read: a post-dated (or at-sight) cheque in the
// cheque table, an at-sight cheque in its own table, each with its CMC-7 line when given.

#include "platform/db/conexao.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "support/livros.h"

#include <gtest/gtest.h>

namespace kvt::test {

inline void IncluiCheque(int empresa, const QDate& emissao, const QDate& vencimento, const char* valor, const char* periodo = "1",
                         const char* tipo = "1", const char* barra = "")
{
    // Numbered after the cheques already in the test's own database, so a test's cheques are the
    // same whichever tests ran before it.
    const int seq =
        101 + gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM [Movimento_Cheque]")).toInt();
    const QString cmc7 = QString::fromLatin1(barra);
    cMovimentoCheque c;
    c.Empresa = empresa;
    c.DataEmissao = emissao;
    c.NumeroConta = QStringLiteral("12345");
    c.NumeroCheque = QString::number(seq);
    c.Periodo = QString::fromLatin1(periodo);
    c.TipoMovimento = QString::fromLatin1(tipo);
    c.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
    c.DataVencimento = vencimento;
    c.Emitente = QStringLiteral("JOSE DA SILVA ") + QString::number(seq);
    c.OrdemDigitacao = seq;
    c.CodigoBarra1 = cmc7.left(8);
    c.CodigoBarra2 = cmc7.mid(8, 10);
    c.CodigoBarra3 = cmc7.mid(18, 12);
    ASSERT_TRUE(c.Incluir());
    LancaOrigensSemLancamento(*gConexao);
}

inline void IncluiChequeAvista(int empresa, const QDate& emissao, const char* valor, const char* tipo = "1",
                               const char* periodo = "1", const char* barra = "")
{
    const QString cmc7 = QString::fromLatin1(barra);
    cMovimentoChequeAvista c;
    c.Empresa = empresa;
    c.DataEmissao = emissao;
    c.Periodo = QString::fromLatin1(periodo);
    c.TipoMovimento = QString::fromLatin1(tipo);
    c.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
    c.CodigoBarra1 = cmc7.left(8);
    c.CodigoBarra2 = cmc7.mid(8, 10);
    c.CodigoBarra3 = cmc7.mid(18, 12);
    ASSERT_TRUE(c.Incluir());
}

}  // namespace kvt::test
