// The demo's cash, shift by shift and island by island, as the manager reads it on the three cash
// reports: each verdict is what the attendant declared short or over (the shortage and surplus
// rows of the shift), within a few reais.

#include "instalacao.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "records/cEmpresa.h"
#include "reports/emissao_caixa_pista.h"
#include "reports/emissao_caixa_simplificado.h"
#include "reports/emissao_movimento_digitacao.h"
#include "shell/kvt_impressao.h"
#include "support/paginas_pdf.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QDir>
#include <QRegularExpression>
#include <map>
#include <optional>
#include <set>

using namespace kvt::test;
using kvt::Currency;

namespace {

// What the shift's count leaves apart from its declared shortage or surplus: the discount of a
// counter coupon the typed-items screen gives and posts nowhere (2,65 on every first period of
// the town station's week), and the cents the reports round apart.
const Currency kFolgaContagem = Currency(3);
// What the forecourt ledger of a shift closed at the till leaves apart: that discount, and the
// litre each second period sold without coupon (its money counted, no entry posted), below 7,00.
const Currency kFolgaRazao = Currency(7);

QString texto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The amount after a verdict's words: "1.234,56", "1.234,56-" or "-1.234,56"; none printed is 0.
std::optional<Currency> valorApos(const QString& relatorio, const QString& palavras)
{
    const auto m = QRegularExpression(QStringLiteral("(%1) *(-?[0-9.]*,[0-9]{2}-?)?").arg(palavras)).match(relatorio);
    if (!m.hasMatch()) return std::nullopt;
    QString v = m.captured(2);
    if (v.isEmpty()) return Currency();
    const bool negativo = v.contains(u'-');
    v.remove(u'-').remove(u'.').replace(u',', u'.');
    const auto c = Currency::parse(v);
    if (!c) return std::nullopt;
    return negativo ? -*c : *c;
}

class CaixaDemo : public InstalacaoDemo, protected RespostasRelatorio {
protected:
    CaixaDemo() : RespostasRelatorio(ui) {}
    struct Turno {
        int empresa = 0;
        QDate data;
        int periodo = 0, ilha = 0;
        std::string nome() const
        {
            return QStringLiteral("empresa %1 %2 período %3 ilha %4").arg(empresa).arg(texto(data)).arg(periodo).arg(ilha).toStdString();
        }
    };
    // Logged in at the company as its manager, printing to the PDF printer.
    void entraNaEmpresa(int empresa)
    {
        cEmpresa e;
        ASSERT_TRUE(e.LocalizarCodigo(empresa));
        gEmpresa = empresa;
        gNomeEmpresa = e.Nome;
        gCidadeEmpresa = e.Cidade;
        gUsuario = 3;
        gNomeUsuario = QStringLiteral("GERENCIA");
        gNivelAcessoUsuario = 3;
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
    }
    std::vector<Turno> turnos(const QString& sql)
    {
        std::vector<Turno> t;
        const auto rs = con_->AbreRecordset(sql);
        EXPECT_FALSE(rs.failed()) << rs.error().toStdString();
        for (int i = 0; i < rs.count(); ++i) t.push_back({rs.at(i, 0).toInt(), rs.at(i, 1).toDate(), rs.at(i, 2).toInt(), rs.at(i, 3).toInt()});
        return t;
    }
    // Every shift and island of the pump movement.
    std::vector<Turno> turnosDasBombas()
    {
        return turnos(QStringLiteral("SELECT DISTINCT Empresa, Data, Periodo, [Numero da Ilha] FROM Movimento_Bomba"
                                     " ORDER BY Empresa, Data, Periodo, [Numero da Ilha]"));
    }
    // The surplus less the shortage the shift's attendant declared on the island (all islands: 0).
    Currency declarado(const Turno& t)
    {
        QString sql = QStringLiteral("SELECT COALESCE(SUM(CASE [Tipo de Movimento] WHEN 'S' THEN ABS(Valor) WHEN 'F' THEN -ABS(Valor) END), 0)"
                                     " FROM Movimento_Falta_Caixa WHERE Empresa = ? AND Data = ? AND Periodo = ?");
        kvt::db::Params p{t.empresa, t.data, QString::number(t.periodo)};
        if (t.ilha > 0) {
            sql += QStringLiteral(" AND [Numero da Ilha] = ?");
            p.push_back(t.ilha);
        }
        return con_->ExecutaEscalar(sql, p).toCurrency();
    }
    QString preview(QWidget* tela)
    {
        ScreenDriver d(tela);
        aceitaImpressora();
        esperaPreview();
        roteiro.clear();
        d.key(Qt::Key_F9);
        return kvt::codec::fromWindows1252(roteiro);
    }
    // The simplified cash report's verdict of one shift and island.
    std::optional<Currency> simplificado(const Turno& t)
    {
        kvt::reports::emissao_caixa_simplificado tela;
        ScreenDriver d(&tela);
        d.replace(QStringLiteral("msk_data_i"), texto(t.data)).replace(QStringLiteral("msk_data_f"), texto(t.data));
        d.choose(QStringLiteral("cbo_periodo_i"), QString::number(t.periodo)).choose(QStringLiteral("cbo_periodo_f"), QString::number(t.periodo));
        d.replace(QStringLiteral("txt_ilha_i"), QString::number(t.ilha)).replace(QStringLiteral("txt_ilha_f"), QString::number(t.ilha));
        return valorApos(preview(&tela), QStringLiteral("CAIXA OK|FALTOU NO CAIXA|PASSOU NO CAIXA"));
    }
    // The forecourt cash report's verdict of one shift and island, the forecourt cash.
    std::optional<Currency> pista(const Turno& t)
    {
        kvt::reports::emissao_caixa_pista tela;
        ScreenDriver d(&tela);
        d.replace(QStringLiteral("txtDataInicial"), texto(t.data)).replace(QStringLiteral("txtDataFinal"), texto(t.data));
        for (const char* c : {"cbo_periodo_i", "cbo_periodo_f"}) d.choose(QString::fromLatin1(c), QString::number(t.periodo));
        for (const char* c : {"cboIlhaI", "cboIlhaF"}) d.choose(QString::fromLatin1(c), QString::number(t.ilha));
        d.choose(QStringLiteral("cboTipoCaixa"), QStringLiteral("2 PISTA"));
        return valorApos(preview(&tela), QStringLiteral("ESTÁ FALTANDO NO CAIXA|O CAIXA ESTÁ CORRETO|ESTÁ PASSANDO NO CAIXA"));
    }
    // The typed-movement bundle of one day on the PDF printer: each period's cash difference, as
    // its pump sheet prints it (none printed: 0).
    std::map<int, Currency> digitacao(const QDate& dia)
    {
        kvt::reports::emissao_movimento_digitacao tela;
        ScreenDriver d(&tela);
        d.replace(QStringLiteral("msk_data_i"), texto(dia)).replace(QStringLiteral("msk_data_f"), texto(dia));
        aceitaImpressora();
        const QString pdf = QDir(kvt::paths::root()).filePath(QStringLiteral("digitacao.pdf"));
        QFile::remove(pdf);
        ui.expectFile(pdf);
        // The oil cash listings of periods 3 and 4, which no shift worked, are skipped.
        for (int i = 0; i < 2; ++i) ui.expectMessage(QStringLiteral("Histórico não cadastrado!"), kvt::ui::vbNo);
        d.key(QStringLiteral("msk_data_f"), Qt::Key_F6);
        std::map<int, Currency> diferencas;
        const QRegularExpression periodo(QStringLiteral("CAIXA INICIAL\\.+: ([0-9]) +CAIXA FINAL\\.+: ([0-9])"));
        for (const QString& trabalho : TrabalhosDoPdf(pdf, QStringLiteral("Página, 001"))) {
            if (!trabalho.contains(QStringLiteral("MOVIMENTO DAS BOMBAS"))) continue;
            const auto m = periodo.match(trabalho);
            if (!m.hasMatch() || m.captured(1) != m.captured(2)) continue;
            const auto v = valorApos(trabalho, QStringLiteral("DIFERENÇA DE CAIXA\\.+:"));
            EXPECT_TRUE(v) << trabalho.toStdString();
            if (v) diferencas[m.captured(1).toInt()] = *v;
        }
        return diferencas;
    }
};

// Every shift of both stations on every island, the week's and the months' before it: its
// composition against its pumps, products, calibrations and freight letters.
TEST_F(CaixaDemo, EveryShiftsSimplifiedCashIsWhatItsAttendantDeclared)
{
    const std::vector<Turno> todos = turnosDasBombas();
    std::set<int> empresas, ilhas;
    int declarados = 0;
    for (const Turno& t : todos) {
        SCOPED_TRACE(t.nome());
        entraNaEmpresa(t.empresa);
        const std::optional<Currency> v = simplificado(t);
        ASSERT_TRUE(v) << "no verdict";
        const Currency d = declarado(t);
        EXPECT_LE((*v - d).abs(), kFolgaContagem) << "verdict " << v->toString().toStdString() << ", declared " << d.toString().toStdString();
        empresas.insert(t.empresa);
        ilhas.insert(t.ilha);
        if (!d.isZero()) ++declarados;
    }
    EXPECT_EQ(empresas, (std::set<int>{1, 2}));
    EXPECT_EQ(ilhas, (std::set<int>{1, 2, 3}));
    EXPECT_GE(declarados, 14) << "the week's shortages and surpluses";
}

// Every day's bundle: each period's history, all islands together, against its pumps.
TEST_F(CaixaDemo, EveryPeriodsBundleDifferenceIsWhatItsAttendantsDeclared)
{
    std::map<std::pair<int, QDate>, std::set<int>> dias;
    for (const Turno& t : turnosDasBombas()) dias[{t.empresa, t.data}].insert(t.periodo);
    for (const auto& [dia, periodos] : dias) {
        const auto& [empresa, data] = dia;
        SCOPED_TRACE(QStringLiteral("empresa %1 %2").arg(empresa).arg(texto(data)).toStdString());
        entraNaEmpresa(empresa);
        const std::map<int, Currency> diferencas = digitacao(data);
        for (int periodo : periodos) {
            SCOPED_TRACE(periodo);
            const auto it = diferencas.find(periodo);
            ASSERT_NE(it, diferencas.end()) << "no pump sheet";
            const Currency d = declarado({empresa, data, periodo, 0});
            EXPECT_LE((it->second - d).abs(), kFolgaContagem)
                << "difference " << it->second.toString().toStdString() << ", declared " << d.toString().toStdString();
        }
    }
}

// Every shift closed at the town station's till: its forecourt ledger, the fuel sales the closing
// posted against what each coupon, card, note, cheque and calibration handed in.
TEST_F(CaixaDemo, EveryTillClosedShiftsForecourtCashHoldsWhatItsCouponsTook)
{
    const std::vector<Turno> fechados = turnos(QStringLiteral(
        "SELECT DISTINCT Empresa, [Data Abertura], Periodo, Ilha FROM AberturaCaixa WHERE [Data Fechamento] IS NOT NULL"
        " ORDER BY Empresa, [Data Abertura], Periodo, Ilha"));
    ASSERT_EQ(fechados.size(), 13u) << "the week's two shifts a day but yesterday's last, still open";
    for (const Turno& t : fechados) {
        SCOPED_TRACE(t.nome());
        entraNaEmpresa(t.empresa);
        const std::optional<Currency> v = pista(t);
        ASSERT_TRUE(v) << "no verdict";
        EXPECT_LE(v->abs(), kFolgaRazao) << "verdict " << v->toString().toStdString();
    }
}

}  // namespace
