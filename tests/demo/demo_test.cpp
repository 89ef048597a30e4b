// The demo installation: the settings the opening screen reads, and a database whose rows agree
// with each other (menus and catalogue, nozzles, tanks, combustiveis and products, users and employees).

#include "demo/demo_data.h"
#include "devices/fiscal_printer_sim.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cConfiguracao.h"
#include "records/cEcf.h"
#include "records/cEmpresa.h"
#include "records/cFuncionario.h"
#include "records/cProduto.h"
#include "records/cPrograma.h"
#include "records/cTanqueCombustivel.h"
#include "records/cUsuario.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/emissao_kit_documento_funcionario.h"
#include "stock/processamento_estoque_motor.h"
#include "support/fixtures.h"
#include "support/livros.h"
#include "instalacao.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <utility>

using namespace kvt::test;

namespace {

const QString& kIni = kIniDemo;

class Demo : public InstalacaoDemo {};

TEST_F(Demo, SettingsDescribeAnAccessWorkstationWithoutFiscalPrinter)
{
    EXPECT_EQ(LeIni(QStringLiteral("SGBD"), QStringLiteral("Gerenciador de Banco de Dados"), kIni), u"ACCESS");
    EXPECT_EQ(LeIni(QStringLiteral("LOCAL"), QStringLiteral("Drive"), kIni), u"C:");
    EXPECT_EQ(LeIni(QStringLiteral("Local"), QStringLiteral("Nome Interno BD"), kIni), u"kvt_data");
    EXPECT_TRUE(kvt::paths::exists(QStringLiteral("C:") +
                                   LeIni(QStringLiteral("LOCAL"), QStringLiteral("Diretorio Aplicativo"), kIni)));
    const QString conexao = LeIni(QStringLiteral("CONEXOES"), QStringLiteral("Conexao 001"), kIni);
    EXPECT_EQ(RetiraCampo(conexao, 3).toUpper(), u"TRUE");
    EXPECT_EQ(RetiraCampo(conexao, 4), u"kvt_data");
    EXPECT_TRUE(LeIni(QStringLiteral("CONEXOES"), QStringLiteral("Conexao 002"), kIni).isEmpty());
    EXPECT_EQ(LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("ECF Instalada"), kIni), u"NAO");
    EXPECT_EQ(LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Nome da Empresa"), kIni), u"POSTO KAVETRA CENTRO");
    EXPECT_FALSE(LeIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), kIni).isEmpty());
    EXPECT_TRUE(kvt::demo::existeInstalacao(root.path()));
}

TEST_F(Demo, OneActiveUserOfEachLevelWithAKnownPassword)
{
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE Situacao = ?"), {"A"}),
              int(kvt::demo::usuariosDemo().size()));
    QSet<int> niveis;
    for (const auto& d : kvt::demo::usuariosDemo()) {
        cUsuario u;
        ASSERT_TRUE(u.LocalizarCodigo(d.codigo)) << d.nome.toStdString();
        EXPECT_EQ(u.Nome, d.nome);
        EXPECT_EQ(u.NivelAcesso, d.nivel);
        niveis.insert(u.NivelAcesso);
        EXPECT_NE(u.Senha, d.senha) << "stored as typed";
        EXPECT_TRUE(u.Senha.startsWith(u"$argon2id$")) << u.Senha.toStdString();
        EXPECT_TRUE(kvt::demo::senhaConfere(d.senha, u.Senha)) << d.nome.toStdString();
        EXPECT_FALSE(NomeNivelAcesso(u.NivelAcesso).isEmpty());
    }
    EXPECT_EQ(niveis, (QSet<int>{1, 2, 3, 4, 5}));
    // The stored form is of the password in capitals, as the login compares it.
    const QString armazenada = kvt::demo::senhaArmazenada(QStringLiteral("abc1"));
    EXPECT_TRUE(kvt::demo::senhaConfere(QStringLiteral("ABC1"), armazenada));
    EXPECT_TRUE(kvt::demo::senhaConfere(QStringLiteral("aBc1"), armazenada));
    EXPECT_FALSE(kvt::demo::senhaConfere(QStringLiteral("abc2"), armazenada));
    EXPECT_FALSE(kvt::demo::senhaConfere(QStringLiteral("abc1"), QString()));
}

TEST_F(Demo, TwoStationsWithTheSixFuels)
{
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Empresas WHERE Inativo = 0")), 2);
    cEmpresa e;
    ASSERT_TRUE(e.LocalizarCodigo(1));
    EXPECT_EQ(e.Nome, u"POSTO KAVETRA CENTRO");
    EXPECT_FALSE(e.Cidade.isEmpty());
    EXPECT_EQ(e.UF, u"GO");
    ASSERT_TRUE(e.LocalizarCodigo(2));
    EXPECT_EQ(e.Nome, u"POSTO KAVETRA RODOVIA");

    const QStringList codigos{QStringLiteral("A "), QStringLiteral("AA"), QStringLiteral("D "),
                              QStringLiteral("DA"), QStringLiteral("G "), QStringLiteral("GA")};
    for (int empresa : {1, 2}) {
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Combustivel WHERE Empresa = ?"), {empresa}), 6);
        for (const QString& c : codigos) {
            cCombustivel f;
            ASSERT_TRUE(f.LocalizarCodigo(empresa, c)) << empresa << " " << c.toStdString();
            EXPECT_GT(f.PrecoVenda, kvt::Currency(0));
        }
        cConfiguracao cfg;
        ASSERT_TRUE(cfg.LocalizarCodigo(empresa));
        EXPECT_EQ(cfg.QuantidadeBicos,
                  conta(QStringLiteral("SELECT COUNT(*) FROM Bomba WHERE Empresa = ?"), {empresa}));
        EXPECT_EQ(cfg.OpcoesSistema.size(), 20);
    }
    // Group 4 is the combustiveis: one product per fuel code.
    const kvt::db::Recordset rs = con_->AbreRecordset(
        QStringLiteral("SELECT [Tipo de Combustivel] FROM Produto WHERE [Codigo do Grupo] = ? ORDER BY [Tipo de Combustivel]"),
        {4});
    QStringList tipos;
    for (int i = 0; i < rs.count(); ++i) tipos << rs.at(i, 0).toString();
    EXPECT_EQ(tipos, codigos);
    EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM Produto WHERE [Codigo do Grupo] <> ?"), {4}), 0);
}

TEST_F(Demo, EveryNozzleDrawsItsFuelFromATankOfItsStationAndSellsItsProduct)
{
    const kvt::db::Recordset rs = con_->AbreRecordset(QStringLiteral("SELECT Empresa, Codigo FROM Bomba ORDER BY Empresa, Codigo"));
    ASSERT_GT(rs.count(), 0);
    for (int i = 0; i < rs.count(); ++i) {
        const int empresa = rs.at(i, 0).toInt();
        cBomba b;
        ASSERT_TRUE(b.LocalizarCodigo(empresa, rs.at(i, 1).toInt()));
        SCOPED_TRACE(QStringLiteral("empresa %1 bico %2").arg(empresa).arg(b.Codigo).toStdString());
        EXPECT_GE(b.NumeroIlha, 1);
        EXPECT_LE(b.NumeroIlha, 9);
        cTanqueCombustivel t;
        ASSERT_TRUE(t.LocalizarCodigo(empresa, b.NumeroTanque));
        EXPECT_EQ(t.TipoCombustivel, b.TipoCombustivel);
        cCombustivel c;
        EXPECT_TRUE(c.LocalizarCodigo(empresa, b.TipoCombustivel));
        cProduto p;
        ASSERT_TRUE(p.LocalizarCodigo(b.CodigoProduto));
        EXPECT_EQ(p.CodigoGrupo, 4);
        EXPECT_EQ(p.TipoCombustivel, b.TipoCombustivel);
        EXPECT_LT(b.PrecoCusto, b.PrecoVenda);
    }
}

TEST_F(Demo, EveryMenuItemNamesAProgramOfTheCatalogue)
{
    const kvt::db::Recordset rs = con_->AbreRecordset(QStringLiteral("SELECT Usuario, Tipo, Menu FROM Menu"));
    ASSERT_GT(rs.count(), 0);
    QSet<int> usuarios;
    for (int i = 0; i < rs.count(); ++i) {
        usuarios.insert(rs.at(i, 0).toInt());
        EXPECT_TRUE(QStringList({"CA", "CO", "GR", "MO", "RE"}).contains(rs.at(i, 1).toString()));
        cPrograma p;
        EXPECT_TRUE(p.LocalizarTipoNome(rs.at(i, 1).toString(), rs.at(i, 2).toString()))
            << rs.at(i, 1).toString().toStdString() << " " << rs.at(i, 2).toString().toStdString();
        EXPECT_FALSE(p.NomeInterno.isEmpty());
    }
    EXPECT_EQ(usuarios.size(), int(kvt::demo::usuariosDemo().size()));
    // Fewer rights, fewer items: the developer sees every one, typing sees no graphs.
    const QString porUsuario = QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Usuario = ?");
    EXPECT_EQ(conta(porUsuario, {1}), conta(QStringLiteral("SELECT COUNT(*) FROM Programa")));
    EXPECT_GE(conta(porUsuario, {3}), conta(porUsuario, {4}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Usuario = ? AND Tipo = ?"), {5, "GR"}), 0);
}

TEST_F(Demo, AuditOperationsEmployeesAndCustomersAreThere)
{
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Operacao_Auditoria WHERE Codigo IN (1, 11, 16, 17, 32)")), 5);
    // An employee linked to a user names an existing one.
    EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM Funcionario WHERE [Codigo do Usuario] > 0")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Funcionario f WHERE [Codigo do Usuario] > 0 AND NOT EXISTS "
                                   "(SELECT 1 FROM Usuario u WHERE u.Codigo = f.[Codigo do Usuario])")),
              0);
    for (int empresa : {1, 2}) {
        EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM Funcionario WHERE Empresa = ? AND Situacao = ?"), {empresa, "A"}), 0);
        EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM Cliente WHERE Empresa = ? AND Inativo = 0"), {empresa}), 0);
    }
    // The audit holds only what the program's own postings recorded of the demo's typing: by a demo
    // user, on a screen of the catalogue or the main menu (the LMC user's general transfer).
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Auditoria a WHERE NOT EXISTS (SELECT 1 FROM Usuario u"
                                   " WHERE u.Codigo = a.[Codigo do Usuario]) OR NOT EXISTS (SELECT 1 FROM Programa p"
                                   " WHERE p.[Nome Interno] = a.[Nome Interno do Programa])"
                                   " AND a.[Nome Interno do Programa] <> 'menu_personalizado'")),
              0);
}

TEST_F(Demo, InstallingAgainReplacesTheDatabaseAndKeepsOtherSettings)
{
    const int usuarios = conta(QStringLiteral("SELECT COUNT(*) FROM Usuario"));
    const int bicos = conta(QStringLiteral("SELECT COUNT(*) FROM Bomba"));
    ASSERT_EQ(con_->ExecutaSQL(QStringLiteral("DELETE FROM Empresas WHERE Codigo = ?"), {2}), 1);
    con_->Desconecta();
    GravaIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Quantidade Casa Decimal"), QStringLiteral("2"), kIni);
    GravaIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Serie ECF"), QStringLiteral("XYZ123"), kIni);
    GravaIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("ECF Instalada"), QStringLiteral("SIM"), kIni);

    QString erro;
    ASSERT_TRUE(kvt::demo::instala(root.path(), &erro)) << erro.toStdString();
    abre();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Usuario")), usuarios);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Bomba")), bicos);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Empresas")), 2);
    EXPECT_EQ(LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Quantidade Casa Decimal"), kIni), u"2");
    // The keys the sale screens need are the installation's own.
    EXPECT_EQ(LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Serie ECF"), kIni), u"BE050975610000012345");
    EXPECT_EQ(LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("ECF Instalada"), kIni), u"NAO");
}

// What a sale reads, for every product at both stations: its NCM in the NCM table, its tax rate for
// the workstation's printer, its stock and the stock of every sub-stock the screens offer; the
// combustiveis carry their CEST (tax substitution on the NFC-e). The screens' printers are apart.
TEST_F(Demo, EveryProductCanBeSoldOnEverySaleScreen)
{
    const QString serie = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Serie ECF"), kIni);
    ASSERT_FALSE(serie.isEmpty());
    // The series each sale screen reads: its own key, else the workstation's.
    QStringList series;
    for (const char* tela : {"movimento_cupom_fiscal", "movimento_cupom_fiscal_auto", "Movimento_Nfce_Auto"}) {
        const QString propria = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Serie ECF ") + QString::fromLatin1(tela), kIni);
        series << (propria.isEmpty() ? serie : propria);
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Produto p WHERE NOT EXISTS (SELECT 1 FROM Ncm n WHERE n.Tipo = 0 AND"
                                   " n.[Codigo NCM] = p.[Codigo NCM])")), 0);
    for (const QString& s : series)
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Produto p WHERE NOT EXISTS (SELECT 1 FROM Aliquota a WHERE"
                                       " a.[Serie Ecf] = ? AND a.Codigo = p.[Codigo da Aliquota])"), {s}), 0)
            << s.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Produto WHERE [Codigo do Grupo] = 4 AND COALESCE(CEST, '') = ''")), 0);
    for (int empresa : {1, 2}) {
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Produto p WHERE NOT EXISTS (SELECT 1 FROM Estoque e WHERE"
                                       " e.Empresa = ? AND e.[Codigo do Produto2] = p.Codigo AND e.[Preco de Venda] > 0)"),
                        {empresa}),
                  0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Produto p, TipoSubEstoque t WHERE NOT EXISTS (SELECT 1 FROM"
                                       " SubEstoque s WHERE s.Empresa = ? AND s.[Codigo do Produto2] = p.Codigo AND"
                                       " s.[Codigo do Tipo do SubEstoque] = t.Codigo)"),
                        {empresa}),
                  0);
        // Each screen on its own ECF code; the typed-items screen's printer is found by address.
        cEcf porIp;
        ASSERT_TRUE(porIp.LocalizarIP(empresa, QStringLiteral("127.0.0.1")));
        QSet<int> codigos;
        for (const QString& s : series) {
            cEcf e;
            ASSERT_TRUE(e.LocalizarSerie(empresa, s)) << s.toStdString();
            codigos.insert(e.NumeroEcf);
        }
        EXPECT_EQ(codigos.size(), 3);
        EXPECT_TRUE(codigos.contains(porIp.NumeroEcf));
    }
    // The first station's pumps are automated, the road station's are not.
    cConfiguracao c;
    ASSERT_TRUE(c.LocalizarCodigo(1));
    EXPECT_EQ(c.OpcoesSistema.mid(4, 1), u"S");
    ASSERT_TRUE(c.LocalizarCodigo(2));
    EXPECT_EQ(c.OpcoesSistema.mid(4, 1), u"N");
    EXPECT_EQ(LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Marca da Automacao"), kIni), u"EZTECH");
    // Every till employee's password is the one the tool prints.
    for (const auto& f : kvt::demo::funcionariosCaixa()) {
        cFuncionario r;
        ASSERT_TRUE(r.LocalizarCodigo(f.empresa, f.codigo)) << f.nome.toStdString();
        EXPECT_TRUE(kvt::demo::senhaConfere(f.senha, r.SenhaPonto)) << f.nome.toStdString();
    }
}

// The demo's books reconcile: every ledger and cash-book entry has the row that posted it.
TEST_F(Demo, BooksReconcileWithTheirSources)
{
    for (int empresa : {1, 2}) {
        SCOPED_TRACE(empresa);
        const std::vector<QString> d = kvt::test::DivergenciasLivros(*con_, empresa);
        QStringList lista;
        for (const QString& l : d) lista << l;
        EXPECT_TRUE(d.empty()) << d.size() << " divergências:\n" << lista.mid(0, 400).join(u'\n').toStdString();
    }
}

// Every CFOP the demo's entries and invoices carry has its row in the register, so the stock
// processing signs each by its register and tells none of them "CFOP inexistente!".
TEST_F(Demo, EveryCfopOfItsEntriesAndInvoicesIsRegistered)
{
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cfop WHERE TRIM([Sinal Estoque]) NOT IN ('+', '-', '=')")), 0);
    for (const char* tabela : {"Entrada_Produto", "EntradaProdutoCabecalho", "Entrada_Combustivel", "MovimentoNotaFiscalSaidaItem"}) {
        SCOPED_TRACE(tabela);
        const QString t = QString::fromLatin1(tabela);
        EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM ") + t + QStringLiteral(" WHERE TRIM(CFOP) <> ''")), 0);
        const kvt::db::Recordset rs = con_->AbreRecordset(
            QStringLiteral("SELECT DISTINCT TRIM(CFOP) FROM ") + t +
            QStringLiteral(" WHERE TRIM(CFOP) <> '' AND TRIM(CFOP) NOT IN (SELECT TRIM(Codigo) FROM Cfop)"));
        ASSERT_FALSE(rs.failed()) << rs.error().toStdString();
        QStringList faltam;
        for (int r = 0; r < rs.count(); ++r) faltam << rs.at(r, 0).toString();
        EXPECT_TRUE(faltam.isEmpty()) << faltam.join(u' ').toStdString();
    }
    // The type-1 entry lines all carry one.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Entrada_Produto WHERE [Tipo da Entrada] = 1 AND TRIM(COALESCE(CFOP, '')) = ''")), 0);
}

// The days the demo's coupons and printer sheets cover: from the first of the month of the day
// after the pump movement's last (or a week back from it, when earlier) to that last day.
std::pair<QDate, QDate> diasDosCupons(kvt::db::cConexao& con)
{
    const QDate ultimo = con.ExecutaEscalar(QStringLiteral("SELECT MAX(Data) FROM Movimento_Bomba WHERE Empresa = 1")).toDate();
    const QDate hoje = ultimo.addDays(1);
    return {std::min(QDate(hoje.year(), hoje.month(), 1), hoje.addDays(-7)), ultimo};
}

// What the pumps sold of each fuel each day, calibrations and transfers out, against the coupon
// lines of that fuel: the coupons are never above the pumps and at most 10 litres below (fillings
// the attendants left without a coupon), so the LMC comparison of the month shows a few litres.
TEST_F(Demo, EachDaysFuelCouponsFollowThePumpsWithinAFewLitres)
{
    const auto [desde, ate] = diasDosCupons(*con_);
    ASSERT_TRUE(desde.isValid() && ate.isValid());
    const auto somas = [&](const QString& sql) {
        std::map<std::pair<QDate, QString>, kvt::Currency> m;
        const kvt::db::Recordset rs = con_->AbreRecordset(sql, {desde, ate});
        EXPECT_FALSE(rs.failed()) << rs.error().toStdString();
        for (int i = 0; i < rs.count(); ++i) m[{rs.at(i, 0).toDate(), rs.at(i, 1).toString()}] += rs.at(i, 2).toCurrency();
        return m;
    };
    const auto bombas = somas(QStringLiteral("SELECT Data, [Tipo de Combustivel], SUM([Quantidade da Saida]) FROM Movimento_Bomba"
                                             " WHERE Empresa = 1 AND Data BETWEEN ? AND ? GROUP BY Data, [Tipo de Combustivel]"));
    const auto afericoes = somas(QStringLiteral("SELECT Data, [Tipo de Combustivel], SUM(Quantidade) FROM Movimento_Afericao"
                                                " WHERE Empresa = 1 AND Data BETWEEN ? AND ? GROUP BY Data, [Tipo de Combustivel]"));
    auto cupons = somas(QStringLiteral("SELECT Data, [Tipo de Combustivel], SUM(Quantidade) FROM Movimento_Cupom_Fiscal"
                                       " WHERE Empresa = 1 AND Data BETWEEN ? AND ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0"
                                       " AND [Tipo de Combustivel] <> '  ' GROUP BY Data, [Tipo de Combustivel]"));
    EXPECT_EQ(bombas.size(), size_t(6 * (desde.daysTo(ate) + 1))) << "every fuel sold every day";
    for (const auto& [chave, litros] : bombas) {
        SCOPED_TRACE((chave.first.toString(Qt::ISODate) + u' ' + chave.second).toStdString());
        const auto a = afericoes.find(chave);
        const kvt::Currency falta = litros - (a == afericoes.end() ? kvt::Currency() : a->second) - cupons[chave];
        EXPECT_GE(falta, kvt::Currency());
        EXPECT_LE(falta, kvt::Currency(10));
    }
    EXPECT_EQ(cupons.size(), bombas.size()) << "no coupon of a fuel the pumps did not sell";
    // The week's coupons are fillings, not a day's total: one paid in cash or by card carries at most
    // 100 litres (a truck's on note or a cheque's may take more).
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE Empresa = 1 AND Data > ? AND Quantidade > 100"
                                   " AND [Forma de Pagamento] IN (1, 4)"),
                    {ate.addDays(-7)}),
              0);
}

// Each fuel's product stock day by day from the inventory closing the stock reports start from
// (the stock movement analysis, the stock card): the closing is the next morning's measurement,
// each delivery is the fuel's product entry on its day (a stock adjustment: its invoice is
// declared from the delivery), and with the coupons out the stock never falls below zero. At the
// first station it keeps to its tanks: from one morning to the next it moves as the measurements do, give or take the tank's loss or surplus of that day (the walk's band, 15
// litres and its fraction, one day's loss of the gasoline beyond it), the fillings left without a
// coupon (at most 10 litres), the fuel transferred out at the pumps and the diesel sold on an NF-e
// (neither leaves the product stock). The stock processing run over the same days gives back the
// live stock rows.
TEST_F(Demo, EachFuelsStockFollowsItsTanksAndTheStockProcessingGivesItBack)
{
    const QDate hoje = con_->ExecutaEscalar(QStringLiteral("SELECT MAX(Data) FROM MedicaoCombustivel WHERE Empresa = 1")).toDate();
    ASSERT_TRUE(hoje.isValid());
    const auto porDia = [&](const QString& sql, const kvt::db::Params& p) {
        std::map<QDate, kvt::Currency> m;
        const kvt::db::Recordset rs = con_->AbreRecordset(sql, p);
        EXPECT_FALSE(rs.failed()) << rs.error().toStdString();
        for (int i = 0; i < rs.count(); ++i) m[rs.at(i, 0).toDate()] += rs.at(i, 1).toCurrency();
        return m;
    };
    const auto linhasDoEstoque = [&](int empresa) {
        QStringList l;
        const kvt::db::Recordset e = con_->AbreRecordset(QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM Estoque WHERE Empresa = ?"
                                                                        " AND [Grupo do Produto] = 4 ORDER BY 1"), {empresa});
        for (int i = 0; i < e.count(); ++i) l << e.at(i, 0).toString() + u'|' + e.at(i, 1).toCurrency().toString();
        const kvt::db::Recordset s = con_->AbreRecordset(QStringLiteral("SELECT s.[Codigo do Produto2], s.[Codigo do Tipo do SubEstoque], s.Quantidade"
                                                                        " FROM SubEstoque s, Produto p WHERE s.Empresa = ? AND p.Codigo = s.[Codigo do Produto2]"
                                                                        " AND p.[Codigo do Grupo] = 4 ORDER BY 1, 2"), {empresa});
        for (int i = 0; i < s.count(); ++i)
            l << s.at(i, 0).toString() + u'|' + s.at(i, 1).toString() + u'|' + s.at(i, 2).toCurrency().toString();
        return l;
    };
    for (int empresa : {1, 2}) {
        QDate desde;
        const kvt::db::Recordset combustiveis = con_->AbreRecordset(QStringLiteral("SELECT Codigo, [Tipo de Combustivel] FROM Produto"
                                                                            " WHERE [Codigo do Grupo] = 4 ORDER BY Codigo"));
        ASSERT_EQ(combustiveis.count(), 6);
        for (int f = 0; f < combustiveis.count(); ++f) {
            const int produto = combustiveis.at(f, 0).toInt();
            const QString tipo = combustiveis.at(f, 1).toString();
            SCOPED_TRACE(QStringLiteral("empresa %1 produto %2").arg(empresa).arg(produto).toStdString());
            const QDate fechamento = con_->ExecutaEscalar(QStringLiteral("SELECT MAX(Data) FROM Estoque2 WHERE Empresa = ?"
                                                                         " AND [Codigo do Produto2] = ?"), {empresa, produto}).toDate();
            ASSERT_TRUE(fechamento.isValid());
            ASSERT_TRUE(!desde.isValid() || desde == fechamento.addDays(1)) << "one closing date per station";
            desde = fechamento.addDays(1);
            const auto medido = porDia(QStringLiteral("SELECT Data, Quantidade FROM MedicaoCombustivel WHERE Empresa = ?"
                                                      " AND [Tipo de Combustivel] = ? AND Data >= ?"), {empresa, tipo, desde});
            kvt::Currency estoque = con_->ExecutaEscalar(QStringLiteral("SELECT Quantidade FROM Estoque2 WHERE Empresa = ? AND Data = ?"
                                                                        " AND [Codigo do Produto2] = ?"), {empresa, fechamento, produto}).toCurrency();
            ASSERT_TRUE(medido.count(desde));
            EXPECT_EQ(estoque, medido.at(desde)) << "the closing is the next morning's measurement";
            const auto entradas = porDia(QStringLiteral("SELECT [Data da Entrada], Quantidade FROM Entrada_Produto WHERE Empresa = ?"
                                                        " AND [Codigo do Produto] = ? AND [Data da Entrada] >= ?"), {empresa, produto, desde});
            const auto entregas = porDia(QStringLiteral("SELECT Data, Quantidade FROM Entrada_Combustivel WHERE Empresa = ?"
                                                        " AND [Tipo de Combustivel] = ? AND Data >= ? AND [Numero da Nota] <> '1'"), {empresa, tipo, desde});
            EXPECT_EQ(entradas, entregas) << "each delivery is the fuel's product entry";
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Entrada_Produto WHERE Empresa = ? AND [Codigo do Produto] = ?"
                                           " AND [Tipo da Entrada] <> 2"), {empresa, produto}),
                      0);
            const auto cupons = porDia(QStringLiteral("SELECT Data, Quantidade FROM Movimento_Cupom_Fiscal WHERE Empresa = ?"
                                                      " AND [Codigo do Produto] = ? AND Data >= ? AND [Cupom Cancelado] = 0"
                                                      " AND [Item Cancelado] = 0"), {empresa, produto, desde});
            const auto transferencias = porDia(QStringLiteral("SELECT Data, Quantidade FROM Movimento_Afericao WHERE Empresa = ?"
                                                              " AND [Tipo de Combustivel] = ? AND Data >= ? AND Transferencia = 1"),
                                               {empresa, tipo, desde});
            const auto notas = porDia(QStringLiteral("SELECT Data, Quantidade FROM MovimentoNotaFiscalSaidaItem WHERE Empresa = ?"
                                                     " AND [Tipo de Combustivel] = ? AND Data >= ? AND Cancelado = 0"), {empresa, tipo, desde});
            const auto doDia = [](const std::map<QDate, kvt::Currency>& m, const QDate& d) {
                const auto i = m.find(d);
                return i == m.end() ? kvt::Currency() : i->second;
            };
            kvt::Currency antes = estoque - medido.at(desde);
            for (QDate d = desde; d <= hoje; d = d.addDays(1)) {
                SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
                estoque += doDia(entradas, d) - doDia(cupons, d);
                EXPECT_GE(estoque, kvt::Currency());
                if (empresa != 1 || !medido.count(d.addDays(1))) continue;
                const kvt::Currency diferenca = estoque - medido.at(d.addDays(1));
                const kvt::Currency banda = kvt::Currency(tipo == u"G " && d.day() == 10 ? 360 : 26) + doDia(notas, d) + doDia(transferencias, d);
                EXPECT_LE(diferenca - antes, banda);
                EXPECT_GE(diferenca - antes, -banda);
                antes = diferenca;
            }
        }
        const QStringList vivo = linhasDoEstoque(empresa);
        kvt::stock::PedidoEstoque p;
        p.tela = QStringLiteral("processamento_estoque");
        p.empresa = empresa;
        p.nomeEmpresa = QStringLiteral("POSTO");
        p.grupo = 4;
        using P = kvt::stock::PassoEstoque;
        // The closing moved in on its own date, then the days since.
        p.inicial = p.final = desde.addDays(-1);
        p.passos = {P::ZeraEstoque, P::MoveInventarioContabil};
        auto r = kvt::stock::ProcessaEstoque(p);
        ASSERT_TRUE(r.confirmado);
        p.inicial = desde;
        p.final = hoje;
        p.passos = {P::SomaEntradasInventario, P::CalculaEntradas, P::CalculaSaidasInternas, P::CalculaSaidasCupom,
                    P::CalculaSaidasNfe,       P::CalculaSaidasConveniencia};
        const auto r2 = kvt::stock::ProcessaEstoque(p);
        ASSERT_TRUE(r2.confirmado);
        r.mensagens.insert(r.mensagens.end(), r2.mensagens.begin(), r2.mensagens.end());
        for (const auto& m : r.mensagens) EXPECT_EQ(m.titulo, QStringLiteral("Operação Concluida!")) << m.texto.toStdString();
        EXPECT_EQ(linhasDoEstoque(empresa), vivo);
    }
}

// Each day's Mapa Resumo sheet of printer 1 is that day's coupon lines: each tax situation their
// value less discounts, the cancelled items and the discounts apart, the grand totalizer and the
// order counters going on from the day before.
TEST_F(Demo, EachDaysMapaResumoSheetIsItsCouponLines)
{
    const auto [desde, ate] = diasDosCupons(*con_);
    const kvt::db::Recordset folhas = con_->AbreRecordset(
        QStringLiteral("SELECT Data, [Contagem de Operacao Inicial], [Contagem de Operacao Final], [Totalizador Geral Inicial],"
                       " [Totalizador Geral Final], [Substituicao Tributaria], [ICMS 17], Isentas, [Cancelamento de Item], Desconto,"
                       " [Valor Contabil] FROM Mapa_Resumo WHERE Empresa = 1 AND [ECF Numero] = 1 ORDER BY Data"));
    ASSERT_EQ(folhas.count(), desde.daysTo(ate) + 1);
    for (int i = 0; i < folhas.count(); ++i) {
        const QDate dia = folhas.at(i, 0).toDate();
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(dia, desde.addDays(i));
        const auto soma = [&](const char* expressao, const char* onde) {
            return con_->ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM Movimento_Cupom_Fiscal WHERE Empresa = 1"
                                                       " AND Data = ? AND %2").arg(QLatin1String(expressao), QLatin1String(onde)),
                                        {dia})
                .toCurrency();
        };
        const char* vivas = "[Cupom Cancelado] = 0 AND [Item Cancelado] = 0";
        const QString porAliquota = QStringLiteral("%1 AND [Codigo da Aliquota] = ").arg(QLatin1String(vivas));
        const auto liquido = [&](int aliquota) {
            return soma("[Valor Total] - [Valor do Desconto]", (porAliquota + QString::number(aliquota)).toLatin1().constData());
        };
        EXPECT_EQ(folhas.at(i, 5).toCurrency(), liquido(1));
        EXPECT_EQ(folhas.at(i, 6).toCurrency(), liquido(2));
        EXPECT_EQ(folhas.at(i, 7).toCurrency(), liquido(3));
        EXPECT_EQ(folhas.at(i, 8).toCurrency(), soma("[Valor Total]", "([Cupom Cancelado] <> 0 OR [Item Cancelado] <> 0)"));
        EXPECT_EQ(folhas.at(i, 9).toCurrency(), soma("[Valor do Desconto]", vivas));
        EXPECT_EQ(folhas.at(i, 10).toCurrency(), soma("[Valor Total] - [Valor do Desconto]", vivas));
        EXPECT_EQ(folhas.at(i, 4).toCurrency() - folhas.at(i, 3).toCurrency(),
                  folhas.at(i, 10).toCurrency() + folhas.at(i, 8).toCurrency() + folhas.at(i, 9).toCurrency());
        const auto numero = [&](const char* qual) {
            return con_->ExecutaEscalar(QStringLiteral("SELECT %1([Numero do Cupom]) FROM Movimento_Cupom_Fiscal WHERE Empresa = 1 AND Data = ?")
                                            .arg(QLatin1String(qual)),
                                        {dia})
                .toInt();
        };
        EXPECT_EQ(folhas.at(i, 1).toInt(), numero("MIN"));
        EXPECT_EQ(folhas.at(i, 2).toInt(), numero("MAX"));
        if (i > 0) {
            EXPECT_EQ(folhas.at(i, 1).toInt(), folhas.at(i - 1, 2).toInt() + 1);
            EXPECT_EQ(folhas.at(i, 3).toCurrency(), folhas.at(i - 1, 4).toCurrency());
        }
    }
}

// A CNPJ names one firm wherever the demo writes it (stations, suppliers of either station,
// customers, cheque drawers) and carries its right check digits.
TEST_F(Demo, EachCnpjNamesOneFirmWithItsCheckDigits)
{
    std::map<QString, QSet<QString>> firmas;
    for (const char* sql : {"SELECT CGC, Nome FROM Empresas", "SELECT CGC, Nome FROM Fornecedor", "SELECT CGC, [Razao Social] FROM Cliente",
                            "SELECT [CPF CNPJ], Emitente FROM Movimento_Cheque"}) {
        const kvt::db::Recordset rs = con_->AbreRecordset(QString::fromLatin1(sql));
        ASSERT_FALSE(rs.failed()) << sql << ": " << rs.error().toStdString();
        for (int i = 0; i < rs.count(); ++i) {
            const QString numero = rs.at(i, 0).toString();
            if (numero.size() == 14) firmas[numero].insert(rs.at(i, 1).toString());
        }
    }
    EXPECT_GE(firmas.size(), size_t(6));
    for (const auto& [numero, nomes] : firmas) {
        EXPECT_EQ(nomes.size(), 1) << numero.toStdString() << ": " << QStringList(nomes.values()).join(u", ").toStdString();
        EXPECT_EQ(DigitosCnpj(numero), numero.right(2)) << numero.toStdString();
    }
}

// The mail stand-in of an installation on its own ports: the installation's settings name them,
// a station's own server is kept.
TEST_F(Demo, MailStandInPortsAreWrittenIntoItsInstallation)
{
    struct Caso {
        const char* nome;
        const char* smtp;   // the key before (null: removed)
        const char* esperado;
    };
    const Caso casos[] = {
        {"the demo's stand-in", "smtp://127.0.0.1:2525", "smtp://127.0.0.1:30025"},
        {"no server yet", nullptr, "smtp://127.0.0.1:30025"},
        {"the station's own server", "smtp://mail.posto.com.br:587", "smtp://mail.posto.com.br:587"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.smtp) ASSERT_TRUE(kvt::profile::write(QStringLiteral("EMAIL"), QStringLiteral("Servidor SMTP"), QString::fromLatin1(c.smtp), kIni));
        else ASSERT_TRUE(kvt::profile::removeKey(QStringLiteral("EMAIL"), QStringLiteral("Servidor SMTP"), kIni));
        QString erro;
        ASSERT_TRUE(kvt::demo::gravaPortasCorreio(root.path(), 30025, 30143, &erro)) << erro.toStdString();
        EXPECT_EQ(LeIni(QStringLiteral("EMAIL"), QStringLiteral("Servidor SMTP"), kIni), QString::fromLatin1(c.esperado));
        EXPECT_EQ(LeIni(QStringLiteral("EMAIL"), QStringLiteral("Servidor IMAP"), kIni), u"imap://127.0.0.1:30143");
    }
}

// KvtNet of the installation launches the given stand-in for this installation's files.
TEST_F(Demo, KvtNetLaunchesItsStandIn)
{
    QString erro;
    ASSERT_TRUE(kvt::demo::gravaKvtNet(root.path(), QStringLiteral("/opt/kvt net/kvtnet's stub"), &erro)) << erro.toStdString();
    const QString local = kvt::paths::toLocal(kvt::demo::arquivoKvtNet());
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texto.startsWith(u"#!/bin/sh\n"));
    EXPECT_TRUE(texto.contains(u"exec '/opt/kvt net/kvtnet'\\''s stub' --request '"_qs)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\Kvt_data.mdb"))));
    // Its requests back land in the program folder the program reads them from.
    EXPECT_TRUE(texto.contains(u" --app-folder '"_qs + kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\Kvt\\")) + u"'"_qs))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"echo $$ > '"_qs + QDir(root.path()).filePath(QStringLiteral("kvtnet.pid")))) << texto.toStdString();
    EXPECT_TRUE(QFileInfo(local).isExecutable());
}

TEST_F(Demo, EveryFolderTheProgramNamesIsThere)
{
    for (const auto& p : kvt::demo::pastasInstalacao())
        EXPECT_TRUE(QFileInfo(kvt::paths::toLocal(p.caminho)).isDir()) << p.caminho.toStdString();
    for (const char* pasta : {"C:\\Varneto.Net\\KvtNet\\bin\\Release", "A:\\", "C:\\Varneto.Net\\Kvt\\Cat52"})
        EXPECT_TRUE(QFileInfo(kvt::paths::toLocal(QString::fromLatin1(pasta))).isDir()) << pasta;

    // Every Windows path written in the sources: the folder of a file name, or the folder itself
    // when it ends in a backslash. A path without a drive is on the current one (C:).
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[A-Za-z]:)?(?:\\\\[^"\\\s][^"\\]*)+(?:\\\\)?)")re"));
    int vistos = 0;
    QDirIterator it(QStringLiteral(KAVETRA_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(texto); m.hasNext();) {
            QString caminho = m.next().captured(1).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            if (caminho.size() > 1 && caminho[1] != u':') caminho.prepend(QStringLiteral("C:"));
            const QString pasta = caminho.left(caminho.lastIndexOf(u'\\') + 1);
            ++vistos;
            EXPECT_TRUE(QFileInfo(kvt::paths::toLocal(pasta)).isDir())
                << pasta.toStdString() << " (" << it.fileName().toStdString() << ")";
        }
    }
    EXPECT_GT(vistos, 20);
}

TEST_F(Demo, TheEightStaffDocumentsUseOnlyFieldsOfTheEmployeesRow)
{
    QHash<QString, QString> valores;
    for (const QString& c : kvt::staff::ColunasDadosFuncionario()) valores.insert(c.toLower(), QStringLiteral("x"));
    for (int tipo = 0; tipo < 8; ++tipo) {
        QFile f(kvt::paths::toLocal(kvt::staff::ModeloDocumentoFuncionario(tipo)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QByteArray modelo = f.readAll();
        EXPECT_TRUE(modelo.contains("«Funcionario»")) << tipo;
        const QByteArray preenchido = kvt::staff::PreencheModelo(modelo, valores);
        EXPECT_FALSE(preenchido.contains("«")) << f.fileName().toStdString();
        EXPECT_TRUE(preenchido.contains("</office:document>"));
    }
}

TEST_F(Demo, FiscalReportsFindASimulatedPrinterOfTheFirstStation)
{
    EXPECT_EQ(LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Impressora Fiscal"), kIni), u"BEMATECH");
    ASSERT_TRUE(kvt::paths::exists(kvt::demo::arquivoEstadoImpressoraFiscal()));
    kvt::devices::FiscalPrinterSim ecf;
    EXPECT_EQ(ecf.state(), kvt::devices::DocState::Idle);
    EXPECT_EQ(ecf.fault(), kvt::devices::Fault::None);
    EXPECT_EQ(ecf.model(), u"MP-4000 TH FI");
}

// The shop's earlier sales carry what each item posted: every shift's product-sale entry in the
// forecourt cash holds its lines' total, and every product and operator of a shift has its
// product-sale record, so a line can be cancelled and put back.
TEST_F(Demo, ShopSalesCarryTheirProductSalePostings)
{
    const QString vivas = QStringLiteral(
        "FROM Movimento_Venda_Conveniencia v WHERE v.Empresa = 1 AND v.[Cupom Cancelado] = 0 AND v.[Item Cancelado] = 0");
    ASSERT_GT(conta(QStringLiteral("SELECT COUNT(DISTINCT Data) ") + vivas), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM (SELECT v.Data, v.Periodo, v.Ilha, SUM(v.[Valor Total]) AS Total ") + vivas +
                    QStringLiteral(" GROUP BY v.Data, v.Periodo, v.Ilha) s WHERE NOT EXISTS (SELECT 1 FROM MovimentoCaixaPista m"
                                   " WHERE m.Empresa = 1 AND m.Data = s.Data AND m.Periodo = CAST(s.Periodo AS INTEGER) AND m.[Numero da Ilha] = s.Ilha"
                                   " AND m.Complemento = 'LUBRIFICANTES Per:' || s.Periodo || ' Ilha:' || s.Ilha || ' S.Est:2 T.Mov:1'"
                                   " AND m.[Dados Interno] = 'LUBRI|@|2|@|' AND ABS(m.Valor - s.Total) < 0.00005)")),
              0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM (SELECT v.Data, v.Periodo, v.Ilha, v.[Codigo do Produto] AS Produto,"
                                   " v.Operador, SUM(v.Quantidade) AS Quantidade, SUM(v.[Valor Total]) AS Total ") + vivas +
                    QStringLiteral(" GROUP BY v.Data, v.Periodo, v.Ilha, v.[Codigo do Produto], v.Operador) s WHERE NOT EXISTS"
                                   " (SELECT 1 FROM Movimento_Lubrificante l WHERE l.Empresa = 1 AND l.Data = s.Data"
                                   " AND l.Periodo = CAST(s.Periodo AS INTEGER) AND l.[Numero da Ilha] = s.Ilha AND l.[Tipo do Movimento] = 1"
                                   " AND l.[Codigo do Tipo do SubEstoque] = 2 AND l.[Codigo do Produto2] = s.Produto"
                                   " AND l.[Codigo do Funcionario] = s.Operador AND ABS(l.Quantidade - s.Quantidade) < 0.00005"
                                   " AND ABS(l.[Valor Total] - s.Total) < 0.00005)")),
              0);
}

// A note sale is billed: a customer of the first station controls his credit within a limit.
// The printout's first steps name what the cashier types: "0" for no customer, an attendant with
// his till password, that customer, and a scale label of the product sold by weight.
TEST_F(Demo, ACreditCustomerAndTheCashiersFirstSteps)
{
    const auto rs = con_->AbreRecordset(QStringLiteral("SELECT c.Codigo, l.[Limite de Credito] FROM Cliente c"
                                                       " JOIN Limite_Credito_Cliente l ON l.[Codigo do Cliente] = c.Codigo"
                                                       " WHERE c.Empresa = 1 AND c.[Controla Limite] = 1"));
    ASSERT_EQ(rs.count(), 1) << rs.error().toStdString();
    const int cliente = rs.at(0, 0).toInt();
    // Room left for the day's sales beside his open notes.
    const kvt::Currency abertas =
        con_->ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Nota_Abastecimento"
                                            " WHERE [Codigo do Cliente] = ?"),
                             {cliente})
            .toCurrency();
    EXPECT_GT(rs.at(0, 1).toCurrency() - abertas, kvt::Currency(1000));

    const QStringList passos = kvt::demo::primeirosPassos();
    ASSERT_EQ(passos.size(), 9);
    EXPECT_TRUE(passos[0].contains(u"digite 0")) << passos[0].toStdString();
    const auto& f = kvt::demo::funcionariosCaixa().front();
    EXPECT_TRUE(passos[1].contains(QStringLiteral("código %1 (%2), senha do caixa %3").arg(f.codigo).arg(f.nome, f.senha)))
        << passos[1].toStdString();
    EXPECT_TRUE(passos[1].contains(u"a cada cupom"_qs)) << passos[1].toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Configuracao WHERE Empresa = 1 AND [Solicita Senha Cupom] = 1")), 1);
    EXPECT_TRUE(passos[2].contains(QStringLiteral("cliente %1 ").arg(cliente))) << passos[2].toStdString();
    // The note sale is sent to a screen of the menu that writes the note: the typed-items screen,
    // with the company's ninth option on.
    EXPECT_TRUE(passos[2].contains(u"menu Movimentação > Cupom Fiscal,"_qs)) << passos[2].toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Programa WHERE Tipo = 'MO' AND [Nome para Menu] = 'Cupom Fiscal'"
                                   " AND [Nome Interno] = 'movimento_cupom_fiscal'")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Configuracao WHERE Empresa = 1 AND SUBSTR([Opcoes do Sistema], 9, 1) = 'S'")),
              1);

    // The label: "2", the product's key, 45,90 in seven digits, the EAN-13 check digit.
    const QString etiqueta = kvt::demo::etiquetaBalanca(kvt::Currency::parse(QStringLiteral("45.90")).value());
    EXPECT_EQ(etiqueta, QStringLiteral("2030400045903"));
    EXPECT_TRUE(passos[3].contains(etiqueta)) << passos[3].toStdString();
    // A first sale: the screen, a product of the station's stock with its price, the till opened
    // by the first item, the closing key.
    const QString venda = passos.mid(4).join(u'\n');
    EXPECT_TRUE(venda.contains(u"entre como OPERACAO (senha 4444), empresa 1, menu Movimentação > Cupom Fiscal (a tela dos itens digitados)"_qs)) << venda.toStdString();
    EXPECT_TRUE(venda.contains(u"funcionário 2 (MARIA APARECIDA SOUZA), senha do caixa 2222"_qs)) << venda.toStdString();
    EXPECT_TRUE(venda.contains(u"produto 101 (OLEO LUBRIFICANTE 20W50 1L, 32,90)"_qs)) << venda.toStdString();
    EXPECT_GE(con_->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Estoque WHERE Empresa = 1 AND [Codigo do Produto2] = 101"
                                                  " AND Quantidade > 0")).toInt(), 1);
    EXPECT_TRUE(venda.contains(u"O primeiro item abre o caixa"_qs)) << venda.toStdString();
    EXPECT_TRUE(venda.contains(u"F10 encerra o cupom"_qs)) << venda.toStdString();
    const auto produto = con_->AbreRecordset(
        QStringLiteral("SELECT p.Unidade, e.[Preco de Venda] FROM Produto p JOIN Estoque e ON e.[Codigo do Produto2] = p.Codigo"
                       " WHERE p.[Codigo de Barra] = ? AND e.Empresa = 1"),
        {QString::number(etiqueta.mid(1, 4).toInt())});
    ASSERT_EQ(produto.count(), 1) << produto.error().toStdString();
    EXPECT_EQ(produto.at(0, 0).toString(), QStringLiteral("KG"));
    EXPECT_EQ(produto.at(0, 1).toCurrency(), kvt::Currency::parse(QStringLiteral("45.90")).value());
}

TEST_F(Demo, CustomerGroupsTheirPriceRulesAndAWeekOfForecastSheets)
{
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM GrupoCliente WHERE Codigo > 1")), 2);
    // The sale screens read the group by Tipo de Desconto, the rule screens by the group's code.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cliente WHERE [Tipo de Desconto] <> [Codigo do Grupo de Cliente]")), 0);
    EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM Cliente c JOIN GrupoCliente g ON g.Codigo = c.[Codigo do Grupo de Cliente]")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Desconto_Grupo_Cliente r JOIN GrupoCliente g ON g.Codigo = r.[Codigo do Grupo de Cliente]")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Desconto_Personalizado r JOIN Cliente c ON c.Codigo = r.[Codigo do Cliente]")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT Data) FROM Previsao_Venda_Prazo WHERE Empresa = 1")), 7);
    // Each sheet's balance runs on from the day before.
    const auto rs = con_->AbreRecordset(QStringLiteral(
        "SELECT [Previsao de Venda a Prazo], [Quantidade de Venda a Prazo], Saldo FROM Previsao_Venda_Prazo ORDER BY Data, Hora"));
    kvt::Currency saldo;
    for (int r = 0; r < rs.count(); ++r) {
        saldo += rs.at(r, 0).toCurrency() - rs.at(r, 1).toCurrency();
        EXPECT_EQ(rs.at(r, 2).toCurrency(), saldo) << r;
    }
}

}  // namespace
