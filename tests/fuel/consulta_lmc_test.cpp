// The LMC data query: a day's balance from the user's own record set, "+" and "-", the checks of a
// closing that is not whole or below zero, the LMC user's concluded days (a refused day keeps the
// date shown with its figures); a day without the next day's measurement shows its book stock and
// writes nothing; the distribution is never offered and the loss or surplus is never typed.

#include "combustivel_fixture.h"

#include "fuel/consulta_lmc.h"
#include "records/cLivroLmc.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"

#include <QLabel>

namespace {

using kvt::Currency;
using kvt::test::ScreenDriver;

const QDate kDia(2024, 6, 10);

class ConsultaLmc : public kvt::test::CombustivelTest {
protected:
    void medicao(const QString& tabela, const QDate& d, int tanque, const char* litros)
    {
        cMedicaoCombustivel m;
        m.setTabela(tabela);
        m.Empresa = 1;
        m.Data = d;
        m.NumeroTanque = tanque;
        m.TipoCombustivel = QStringLiteral("G ");
        m.Quantidade = *Currency::parse(QString::fromLatin1(litros));
        ASSERT_TRUE(m.Incluir());
    }
    // The worked day of the book in one set: 10.000 l, 5.000 received, 4.100 sold of which 20
    // calibrated, 10.850 measured the next day.
    void dia(const QString& sufixo, const char* fechamento = "10850")
    {
        medicao(QStringLiteral("MedicaoCombustivel") + sufixo, kDia, 1, "6000");
        medicao(QStringLiteral("MedicaoCombustivel") + sufixo, kDia, 4, "4000");
        if (fechamento) medicao(QStringLiteral("MedicaoCombustivel") + sufixo, kDia.addDays(1), 1, fechamento);
        cEntradaCombustivel e;
        e.setTabela(QStringLiteral("Entrada_Combustivel") + (sufixo.isEmpty() ? QString() : QStringLiteral("_LMC")));
        e.Empresa = 1;
        // Emitted the day before the fuel entered the tank; and the inventory row of the day, a
        // count that is no delivery.
        e.Data = kDia;
        e.DataEmissao = kDia.addDays(-1);
        e.TipoCombustivel = QStringLiteral("G ");
        e.NumeroNota = QStringLiteral("700");
        e.CodigoFornecedor = 7;
        e.Quantidade = 5000;
        e.NumeroTanque = 1;
        ASSERT_TRUE(e.Incluir(false));
        e.NumeroNota = QStringLiteral("1");
        e.DataEmissao = kDia;
        e.Quantidade = 10000;
        ASSERT_TRUE(e.Incluir(false));
        const QString conjunto = sufixo.isEmpty() ? QString() : QStringLiteral("_LMC");
        for (int p : {1, 2}) {
            cMovimentoBomba b;
            b.setTabela(QStringLiteral("Movimento_Bomba") + conjunto);
            b.Empresa = 1;
            b.Data = kDia;
            b.Periodo = p;
            b.CodigoBomba = p;
            b.SubCaixa = 999;
            b.TipoCombustivel = QStringLiteral("G ");
            b.QuantidadeSaida = p == 1 ? 2500 : 1600;
            ASSERT_TRUE(b.Incluir());
        }
        cMovimentoAfericao a;
        a.setTabela(QStringLiteral("Movimento_Afericao") + conjunto);
        a.Empresa = 1;
        a.Data = kDia;
        a.Periodo = 1;
        a.CodigoBomba = 1;
        a.TipoCombustivel = QStringLiteral("G ");
        a.Quantidade = 20;
        ASSERT_TRUE(a.Incluir());
    }
    QStringList figuras(kvt::fuel::consulta_lmc& t)
    {
        return {t.lbl_estoque_abertura->text(),   t.lbl_total_recebido->text(),     t.lbl_afericao->text(),
                t.lbl_vendas_dia->text(),         t.lbl_estoque_escritural->text(), t.lbl_estoque_fechamento->text(),
                t.txt_perdas_sobras->text()};
    }
    QStringList medicoes(const QString& tabela, const QDate& d)
    {
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT [Numero do Tanque], Quantidade FROM ") + tabela +
                                                    QStringLiteral(" WHERE Empresa = 1 AND Data = ? ORDER BY [Numero do Tanque]"),
                                                {d});
        QStringList l;
        for (int r = 0; r < rs.count(); ++r) l << rs.at(r, 0).toString() + u':' + rs.at(r, 1).toCurrency().toPlainString();
        return l;
    }
    QStringList auditoria()
    {
        const auto rs = gConexao->AbreRecordset(QStringLiteral(
            "SELECT Observacao FROM Auditoria WHERE [Nome Interno do Programa] = 'consulta_lmc' AND Operacao = 26 ORDER BY Codigo"));
        QStringList l;
        for (int r = 0; r < rs.count(); ++r) l << rs.at(r, 0).toString();
        return l;
    }
};

TEST_F(ConsultaLmc, ADayFromTheUsersOwnSetThenTheNextDayCreatedWithTheBookStock)
{
    dia(QString());
    // The LMC set sells otherwise: none of it reaches the cash set's user.
    dia(QStringLiteral("LMC"), nullptr);
    kvt::fuel::consulta_lmc t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.tabelaMedicao(), QStringLiteral("MedicaoCombustivel"));
    EXPECT_FALSE(t.cbo_distribuicao->isVisible()) << "the distribution is not offered";
    EXPECT_FALSE(t.txtZerarTanque->isVisible());
    EXPECT_TRUE(t.txt_perdas_sobras->isReadOnly());
    d.focus(QStringLiteral("msk_data_i"));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("15/06/2024")) << "the working date";
    // F11 with the focus still in the date: it is taken as it leaves, then the fuel is asked for.
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("10062024"));
    ui.expectMessage(QStringLiteral("Selecione um combustível."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("10/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_combustivel"));
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("G  - GASOLINA COMUM"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(figuras(t), (QStringList{QStringLiteral("10.000,00"), QStringLiteral("5.000,00"), QStringLiteral("20,00"),
                                       QStringLiteral("4.100,00"), QStringLiteral("10.920,00"), QStringLiteral("10.850,00"),
                                       QStringLiteral("-70,00")}));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_mais")) << "the loss is never typed";
    EXPECT_TRUE(auditoria().isEmpty());

    // The next day has no closing: its book stock stands for it, and nothing is written, however
    // the screen is walked.
    const auto todas = [this] {
        return medicoes(QStringLiteral("MedicaoCombustivel"), QDate(2024, 6, 12)) +
               medicoes(QStringLiteral("MedicaoCombustivelLMC"), QDate(2024, 6, 12)) +
               medicoes(QStringLiteral("MedicaoCombustivel"), QDate(2024, 6, 13));
    };
    const int linhas = db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MedicaoCombustivel")).toInt() +
                       db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MedicaoCombustivelLMC")).toInt();
    ui.expectMessage(QStringLiteral("Não existe medição de combustíveis de fechamento para esta data!"));
    d.click(QStringLiteral("cmd_mais"));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("11/06/2024"));
    EXPECT_EQ(figuras(t), (QStringList{QStringLiteral("10.850,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                                       QStringLiteral("0,00"), QStringLiteral("10.850,00"), QStringLiteral("10.850,00"),
                                       QStringLiteral("0,00")}));
    EXPECT_TRUE(todas().isEmpty());
    const QString semFechamento = QStringLiteral("Não existe medição de combustíveis de fechamento para esta data!");
    ui.expectMessage(semFechamento).expectMessage(semFechamento);
    d.click(QStringLiteral("cmd_ok"));
    d.key(Qt::Key_F11);
    d.click(QStringLiteral("cmd_menos"));
    EXPECT_EQ(t.txt_perdas_sobras->text(), QStringLiteral("-70,00"));
    ui.expectMessage(semFechamento)
        .expectMessage(QStringLiteral("Não existe medição de combustíveis de abertura nesta data!"))
        .expectMessage(semFechamento);
    d.click(QStringLiteral("cmd_mais"));
    d.click(QStringLiteral("cmd_mais"));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("12/06/2024"));
    EXPECT_TRUE(todas().isEmpty());
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MedicaoCombustivel")).toInt() +
                  db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MedicaoCombustivelLMC")).toInt(),
              linhas);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(ConsultaLmc, ClosingChecksAndTheLmcUsersConcludedDays)
{
    gNomeUsuario = QStringLiteral("L.M.C.");
    dia(QStringLiteral("LMC"), "10850.5");
    kvt::fuel::consulta_lmc t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.tabelaMedicao(), QStringLiteral("MedicaoCombustivelLMC"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("10062024"));
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("G  - GASOLINA COMUM"));
    // No volume of the book: nothing is queried.
    ui.expectMessage(QStringLiteral("O LMC não está com páginas cadastradas."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    EXPECT_TRUE(t.lbl_estoque_abertura->text().isEmpty());
    cLivroLmc l;
    l.Empresa = 1;
    l.TipoLivro = QStringLiteral("L");
    l.TipoCombustivel = QStringLiteral("TC");
    l.DataInicial = QDate(2024, 1, 1);
    l.DataFinal = QDate(2024, 6, 9);
    l.PaginaInicial = 1;
    l.PaginaFinal = 500;
    l.NumeroLivro = 1;
    ASSERT_TRUE(l.Incluir());
    // A closing with litres after the comma is refused as a reading.
    ui.expectMessage(QStringLiteral("Estoque de fechamento tem que ser numero redondo."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(t.txt_perdas_sobras->text(), QStringLiteral("-69,50"));
    // The day before is concluded in the book.
    const QStringList doDia = figuras(t);
    ui.expectMessage(QStringLiteral("O LMC está concluído nesta data."));
    d.click(QStringLiteral("cmd_menos"));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("10/06/2024")) << "the date of the figures shown";
    EXPECT_EQ(figuras(t), doDia);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    // The day shown is still the one "+" walks from.
    ui.expectMessage(QStringLiteral("Não existe medição de combustíveis de fechamento para esta data!"));
    d.click(QStringLiteral("cmd_mais"));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("11/06/2024"));
    // A closing below zero turns its box red.
    gConexao->ExecutaSQL(QStringLiteral("UPDATE MedicaoCombustivelLMC SET Quantidade = -5 WHERE Data = ?"), {QDate(2024, 6, 11)});
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("10062024"));
    ui.expectMessage(QStringLiteral("Estoque de fechamento tem que ser positivo."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(t.lbl_estoque_fechamento->palette().color(QPalette::Window), QColor(Qt::red));
    d.click(QStringLiteral("cmd_sair"));
    EXPECT_FALSE(t.isVisible());
}

}  // namespace
