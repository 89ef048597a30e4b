// The pump-automation records: the fuelling named by company, date, time and nozzle; a coupon's
// fuellings given back; the request record's counter, its state as the program times it, and the
// insert tried up to 30 times.

#include "fixtures.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cSolicitacaoFuncaoAutomacao.h"
#include "records/solicitacao.h"

#include <gtest/gtest.h>

using kvt::Currency;
using namespace kvt::test;

namespace {

// Exercises the fuelling and request records against the test database, mostly by writing with one
// object and reading back through another or through plain SQL. Fuellings are found by their
// four-part key and released by company, date and coupon. Requests get their number on insertion,
// and their state then follows from which time columns are filled, so the order of the updates in
// that test matters. Amounts are parsed from literals that must be well formed, because the result
// is dereferenced unchecked.
Currency din(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

class AutomacaoRecords : public KvtDbTest {
protected:
    // Rows differ only in what the tests select by; date and amounts are fixed, 10 × 5,899 =
    // 58,99. A refused insert fails the test and ends this helper.
    void abastecimento(int empresa, int bico, QTime hora, int cupom, bool acerto)
    {
        cMovimentoAbastecimento m;
        m.Empresa = empresa;
        m.Bico = bico;
        m.Data = QDate(2024, 6, 15);
        m.Hora = hora;
        m.ValorUnitario = din("5.899");
        m.Quantidade = din("10");
        m.ValorTotal = din("58.99");
        m.NumeroCupom = cupom;
        m.Acerto = acerto;
        ASSERT_TRUE(m.Incluir());
    }
};

TEST_F(AutomacaoRecords, FuellingIsNamedByCompanyDateTimeAndNozzle)
{
    abastecimento(1, 3, QTime(9, 0, 0), 0, false);
    cMovimentoAbastecimento m;
    EXPECT_FALSE(m.LocalizarCodigo(1, QDate(2024, 6, 15), QTime(9, 0, 0), 4));
    ASSERT_TRUE(m.LocalizarCodigo(1, QDate(2024, 6, 15), QTime(9, 0, 0), 3));
    EXPECT_EQ(m.ValorTotal, din("58.99"));
    ASSERT_TRUE(m.AlterarDesconto(1, QDate(2024, 6, 15), QTime(9, 0, 0), 3, din("0.99"),
                                  din("10")));
    m.Acerto = true;
    m.NumeroCupom = 77;
    m.TipoAcerto = QStringLiteral("CF");
    // The discount was written by a separate call just before. This full update through the same
    // object must not put the old discount back, which the reread of 0,99 confirms.
    ASSERT_TRUE(m.Alterar(1, QDate(2024, 6, 15), QTime(9, 0, 0), 3));
    cMovimentoAbastecimento r;
    ASSERT_TRUE(r.LocalizarCodigo(1, QDate(2024, 6, 15), QTime(9, 0, 0), 3));
    EXPECT_TRUE(r.Acerto);
    EXPECT_EQ(r.ValorDesconto, din("0.99"));
}

TEST_F(AutomacaoRecords, CouponGivesBackOnlyItsOwnCompanysFuellings)
{
    // One row to be released and two near misses: the same company with coupon 56, and coupon 55
    // in company 2. Only company 1, nozzle 1 may end with Acerto at 0.
    abastecimento(1, 1, QTime(9, 0, 0), 55, true);
    abastecimento(1, 2, QTime(9, 5, 0), 56, true);
    abastecimento(2, 1, QTime(9, 0, 0), 55, true);
    cMovimentoAbastecimento m;
    ASSERT_TRUE(m.VoltarAbastecimento(1, QDate(2024, 6, 15), 55));
    const auto rs = db->AbreRecordset(
        QStringLiteral("SELECT Empresa, Bico FROM Movimento_Abastecimento WHERE Acerto = 0 ORDER BY Empresa, Bico"));
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, 0).toInt(), 1);
    EXPECT_EQ(rs.at(0, 1).toInt(), 1);
    EXPECT_FALSE(m.VoltarAbastecimento(1, QDate(2024, 6, 15), 99));
}

TEST_F(AutomacaoRecords, RequestTakesItsNumberAndIsTimedByBothSides)
{
    cSolicitacaoFuncaoAutomacao s;
    kvt::records::preencheCabecalhoSolicitacao(
        s, {7, QDate(2024, 6, 15), QTime(10, 0, 0), QStringLiteral("AUTOMACAO ATIVADA"), 1, QStringLiteral("10.0.0.5"), 4,
            QStringLiteral("1.0")});
    ASSERT_TRUE(kvt::records::IncluiSolicitacao(s));
    const int primeiro = s.NSU;
    EXPECT_GT(primeiro, 0);
    // The same object is inserted again with its number cleared. From here primeiro is the first
    // request and s.NSU the second: one is confirmed below, the other cancelled.
    s.NSU = 0;
    ASSERT_TRUE(kvt::records::IncluiSolicitacao(s));
    EXPECT_GT(s.NSU, primeiro);

    cSolicitacaoFuncaoAutomacao r;
    ASSERT_TRUE(r.LocalizarCodigo(primeiro));
    EXPECT_EQ(r.Constante1, QStringLiteral("200??.??.??.??"));
    EXPECT_EQ(r.Constante2.size(), 4);
    EXPECT_FALSE(r.Hora1.isValid());
    EXPECT_FALSE(r.VerificaServico(primeiro));
    EXPECT_EQ(r.BuscaSituacao(primeiro), QStringLiteral("Aguardando atendimento da automação..."));

    // Plain SQL plays the automation's side. Hora1 alone marks the request as taken up but not
    // approved; Hora3 then marks it as cancelled, still not approved.
    db->ExecutaSQL(QStringLiteral("UPDATE SolicitacaoFuncaoAutomacao SET Hora1 = ? WHERE NSU = ?"), {QTime(10, 0, 1), primeiro});
    EXPECT_TRUE(r.VerificaServico(primeiro));
    EXPECT_FALSE(r.VerificaAprovacao(primeiro));
    db->ExecutaSQL(QStringLiteral("UPDATE SolicitacaoFuncaoAutomacao SET Hora3 = ? WHERE NSU = ?"), {QTime(10, 0, 2), primeiro});
    EXPECT_TRUE(r.VerificaCancelamento(primeiro));
    EXPECT_FALSE(r.VerificaAprovacao(primeiro));
    EXPECT_TRUE(r.DefineConfirmacaoAC(primeiro, QTime(10, 0, 3)));
    EXPECT_TRUE(r.DefineCancelamentoAC(s.NSU, QTime(10, 0, 4)));
    EXPECT_EQ(r.BuscaSituacao(s.NSU), QStringLiteral("Solicitação cancelada pela AC."));
    EXPECT_FALSE(r.DefineCancelamentoAC(9999, QTime(10, 0, 4)));
}

TEST_F(AutomacaoRecords, RefusedInsertIsTriedThirtyTimesAndEachRefusalReported)
{
    cSolicitacaoFuncaoAutomacao s;
    // The record is pointed at a table that does not exist, so every try fails and the callback
    // must run once for each of the thirty.
    s.setTabela(QStringLiteral("SolicitacaoFuncaoAutomacaoAusente"));
    QStringList erros;
    EXPECT_FALSE(kvt::records::IncluiSolicitacao(s, [&](const QString& e) { erros << e; }));
    EXPECT_EQ(erros.size(), 30);
    EXPECT_FALSE(erros.front().isEmpty());
}

}  // namespace
