// The confirm key pressed with the focus still in the last field typed, from the program's start on
// the demo installation: on each data-entry and report screen of the table, opened through the
// menus, what is saved (or shown in the preview) is what the same typing gives with Tab (or Enter
// in a grid cell) before the key. Each screen runs twice (the field left first, then not), what
// the first run saved taken away between.

#include "app/telas.h"
#include "platform/db/conexao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "instalacao_demo.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QDialog>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// Runs each table row through one loop: open the screen from the menu, run the row's typing, which
// stops with the focus in the last field, and send the leaving key on the first pass only. F11
// then saves and the row's query is read back through linhas, or, for a report, F9 shows a preview
// whose text is taken instead. Both results land in a two-slot array and must match. The row's
// undo statements run after each pass, so the second pass and the next row meet the same tables.
class TeclasPrograma : public ProgramaAbertoTest {
protected:
    // The day a statement names, where it names one.
    static kvt::db::Params dia(const QString& sql)
    {
        // Binds a single date however many markers the statement has, so each statement may hold
        // at most one '?'. The second statement of the product transfer's undo has none and gets
        // an empty parameter list.
        return sql.contains(u'?') ? kvt::db::Params{QDate(2024, 6, 15)} : kvt::db::Params{};
    }
    // The rows a query answers, each "a|b|…".
    static QString linhas(const QString& sql)
    {
        // A query without rows leaves this list empty and gives an empty string, which the test's
        // final check takes as nothing saved.
        QStringList out;
        const auto rs = gConexao->AbreRecordset(sql, dia(sql));
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int c = 0; c < rs.fieldNames().size(); ++c) campos << rs.at(r, c).toString();
            // Fields are joined in the order of the SELECT list, so a row with nozzle 2 and
            // quantity 30 starts as "2|30|". The text is only compared with text from the same
            // query, so its number format doesn't matter.
            out << campos.join(u'|');
        }
        return out.join(u'\n');
    }
};

// One screen's scenario. The loop picks its path from salvo alone: with a query the screen is a
// data-entry one, with null it is a report, and then desfaz is null too.
struct Caso {
    // Holds accented text, so the loop reads it as UTF-8, while the screen name and the SQL are
    // plain ASCII and go through Latin-1.
    const char* menu;       // the item of the Movimentação menu, or of Relatórios for a report
    const char* tela;       // the screen it opens
    // The typing, from Novo on (a report: from the screen's opening), up to the last field, the
    // focus left in it.
    std::function<void(ScreenDriver&)> digita;
    // Sent on the first pass only. The typing must therefore not send it itself, or both passes
    // would leave the field and the comparison would prove nothing.
    Qt::Key deixa;          // what leaves the last field: Tab, or Enter in a grid cell
    const char* salvo;      // the query of what was saved (15/06/2024 bound to a '?'); none: a report, F9
    // The loop cuts this at every ';' and binds the date for each piece apart, so no literal
    // inside a statement may contain a semicolon.
    const char* desfaz;     // what takes it away for the second run (statements apart by ';')
};

QString textoDe(ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }

// A fatal assertion inside the loop ends the whole test, so the rows after the failing one don't
// run. The EXPECT checks let the loop go on to the next screen.
TEST_F(TeclasPrograma, TheConfirmKeyPressedInTheLastFieldSavesWhatTabThenTheKeyGives)
{
    // The user must be signed in before the driver is built, as it wraps the main window that all
    // the menu calls below go through.
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    // The demo measured the tanks this morning: the measurement screens type today's afresh.
    ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM MedicaoCombustivel WHERE Empresa = 1 AND Data = ?"), dia(QStringLiteral("?"))), 1);

    const Caso casos[] = {
        {"Movimento de Bombas", "movimento_bomba",
         [](ScreenDriver& d) {
             // The closing reading is worked out from the opening one on the screen rather than
             // fixed, so it stays 250 above it whatever the demo holds: an opening of 1000 gives
             // 1250.
             const QString abertura = textoDe(d, "txtAbertura");
             d.replace(QStringLiteral("txtEncerrante"), (ConverteValor(abertura) + kvt::Currency(250)).toBR(2, false));
         },
         Qt::Key_Tab,
         R"(SELECT [Codigo da Bomba], Encerrante, [Quantidade da Saida] FROM Movimento_Bomba WHERE Empresa = 1 AND Data = ?)",
         R"(DELETE FROM Movimento_Bomba WHERE Empresa = 1 AND Data = ?)"},
        {"Aferição/Devolução/Transferência", "movimento_afericao",
         [](ScreenDriver& d) {
             // Dates are typed as bare digits, day first: 15062024 is 15/06/2024, the same day
             // that dia binds when the saved rows are looked up.
             d.replace(QStringLiteral("txtData"), QStringLiteral("15062024"));
             d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1")).choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
             d.choose(QStringLiteral("cbo_bomba"), QStringLiteral("2 - GASOLINA ADITIVADA"));
             d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("30"));
         },
         Qt::Key_Tab,
         R"(SELECT [Codigo da Bomba], Quantidade, [Valor Total] FROM Movimento_Afericao WHERE Empresa = 1 AND Data = ?)",
         R"(DELETE FROM Movimento_Afericao WHERE Empresa = 1 AND Data = ?;)"
         R"(DELETE FROM MovimentoCaixaPista WHERE Empresa = 1 AND Data = ? AND [Dados Interno] LIKE 'AFERI|@|%')"},
        {"Medição de Combustíveis", "movimento_medicao_combustivel",
         [](ScreenDriver& d) { d.click(QStringLiteral("fgd_dados"), 0, 2).typeHere(QStringLiteral("7000+500")); },
         Qt::Key_Return,
         R"(SELECT [Numero do Tanque], Quantidade FROM MedicaoCombustivel WHERE Empresa = 1 AND Data = ? ORDER BY 1)",
         R"(DELETE FROM MedicaoCombustivel WHERE Empresa = 1 AND Data = ?)"},
        {"Medição de Combustíveis pela Régua", "MovimentoMedicaoCombustivelRegua",
         [](ScreenDriver& d) { d.click(QStringLiteral("fgd_dados"), 0, 2).typeHere(QStringLiteral("150")); },
         Qt::Key_Return,
         R"(SELECT [Numero do Tanque], [Medida da Regua], Quantidade FROM MedicaoCombustivel WHERE Empresa = 1 AND Data = ?
            ORDER BY 1)",
         R"(DELETE FROM MedicaoCombustivel WHERE Empresa = 1 AND Data = ?)"},
        {"Movimento do Encerrante Atual", "MovEncerranteAtual",
         [](ScreenDriver& d) {
             d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
             // The click puts the focus in the grid cell and the typing stays there unconfirmed.
             // Enter is this row's leaving key, so it is not sent here.
             d.click(QStringLiteral("fgd_dados"), 0, 0).typeHere(QStringLiteral("112345,5"));
         },
         Qt::Key_Return,
         R"(SELECT Ordem, Encerrante FROM MovimentoEncerranteAtual WHERE Empresa = 1 AND Data = ? ORDER BY 1)",
         R"(DELETE FROM MovimentoEncerranteAtual WHERE Empresa = 1 AND Data = ?)"},
        {"Movimento do Caixa", "movimento_caixa",
         [](ScreenDriver& d) {
             d.replace(QStringLiteral("msk_data"), QStringLiteral("15062024"));
             // Each account is left with Tab before the next field is filled, so the only field
             // still pending at the end is the standard history.
             d.type(QStringLiteral("txtContaReduzidaDebito"), QStringLiteral("2")).tab();
             d.type(QStringLiteral("txtContaReduzidaCredito"), QStringLiteral("1")).tab();
             d.replace(QStringLiteral("txt_valor"), QStringLiteral("75,30"));
             // No Tab follows: the saved history code and complement must come out the same
             // whether or not this field was left before F11.
             d.type(QStringLiteral("txtHistoricoPadrao"), QStringLiteral("4"));
         },
         Qt::Key_Tab,
         R"(SELECT Valor, [Codigo do Historico], Complemento, [Numero da Conta Debito], [Numero da Conta Credito]
            FROM Movimento_Caixa WHERE Empresa = 1 AND Data = ? AND [Codigo do Tipo de Movimento] = 1)",
         R"(DELETE FROM Movimento_Caixa WHERE Empresa = 1 AND Data = ? AND [Codigo do Tipo de Movimento] = 1)"},
        {"Vales do Caixa", "movimento_vale_caixa",
         [](ScreenDriver& d) {
             // From here Enter moves the focus on, and the typeHere calls below write wherever it
             // has landed. Adding or dropping an Enter would send the document number or the
             // amount to another field.
             d.replace(QStringLiteral("txt_funcionario"), QStringLiteral("1")).enter();
             d.choose(QStringLiteral("cbo_tipo_vale"), QStringLiteral("2 - Vale Recebido")).enter();
             d.choose(QStringLiteral("cbo_tipo_documento"), QStringLiteral("4 - Vale Funcionario")).enter();
             // K1 marks the voucher, and both the query and the undo find it by that number. The
             // amount uses a decimal comma, so 35,5 is thirty-five and a half.
             d.typeHere(QStringLiteral("K1")).enter().typeHere(QStringLiteral("35,5"));
         },
         Qt::Key_Tab,
         R"(SELECT [Codigo do Funcionario], [Numero do Documento], Valor FROM Movimento_Vale_Caixa
            WHERE Empresa = 1 AND Data <= ? AND [Numero do Documento] = 'K1')",
         R"(DELETE FROM Movimento_Vale_Caixa WHERE Empresa = 1 AND Data <= ? AND [Numero do Documento] = 'K1')"},
        {"Cheques Pré-Datados", "movimento_cheque",
         [](ScreenDriver& d) {
             // The amount typed again last, once the rest of the cheque is in.
             d.typeHere(QStringLiteral("420")).enter().typeHere(QStringLiteral("14072024")).enter();
             // The cheque number 000873 is the key by which the query and the undo find the cheque
             // in both of its tables, so it must change together with them.
             d.typeHere(QStringLiteral("99111333000155")).enter().typeHere(QStringLiteral("000873")).enter();
             // The first two Enters go on without typing anything.
             d.enter().enter().typeHere(QStringLiteral("1")).enter();
             // The amount already entered was 420, so a confirm key that missed the pending text
             // would save 420 instead of 420,5 and the two passes would differ.
             d.replace(QStringLiteral("txtValor"), QStringLiteral("420,5"));
         },
         Qt::Key_Tab,
         R"(SELECT Valor FROM Movimento_Cheque WHERE Empresa = 1 AND [Data de Emissao] <= ? AND [Numero do Cheque] = '000873'
            UNION ALL SELECT Valor FROM MovimentoCaixaPista WHERE Empresa = 1 AND [Numero do Documento] = '000873')",
         R"(DELETE FROM Movimento_Cheque WHERE Empresa = 1 AND [Data de Emissao] <= ? AND [Numero do Cheque] = '000873';
            DELETE FROM MovimentoCaixaPista WHERE Empresa = 1 AND Data <= ? AND [Numero do Documento] = '000873')"},
        {"Cheques à Vista", "movimento_cheque_avista", [](ScreenDriver& d) { d.typeHere(QStringLiteral("60,5")); },
         Qt::Key_Tab,
         R"(SELECT Valor FROM Movimento_Cheque_Avista WHERE Empresa = 1 AND [Data de Emissao] <= ? ORDER BY 1)",
         R"(DELETE FROM Movimento_Cheque_Avista WHERE Empresa = 1 AND [Data de Emissao] <= ? AND Valor = 60.5)"},
        {"Cheques em Cobrança", "movimento_cheque_cobranca",
         [](ScreenDriver& d) {
             // Bank, branch and account all get 1; the query and the undo look only at the cheque
             // number 000777.
             for (const char* campo : {"txt_banco", "txt_agencia", "txt_conta"})
                 d.replace(QString::fromLatin1(campo), QStringLiteral("1"));
             d.replace(QStringLiteral("txt_cheque"), QStringLiteral("000777"));
             d.replace(QStringLiteral("txt_emitente"), QStringLiteral("JOSE CARLOS PEREIRA"));
             d.replace(QStringLiteral("txt_motivo"), QStringLiteral("SEM FUNDOS"));
             d.replace(QStringLiteral("msk_valor"), QStringLiteral("180,3"));
         },
         Qt::Key_Tab, R"(SELECT [Numero do Cheque], Emitente, Valor FROM Cheque_Cobranca WHERE [Numero do Cheque] = '000777')",
         R"(DELETE FROM Cheque_Cobranca WHERE [Numero do Cheque] = '000777')"},
        {"Óleos/Filtros e Diversos", "movimento_oleo_diverso",
         [](ScreenDriver& d) {
             d.replace(QStringLiteral("txtData"), QStringLiteral("15062024")).enter();
             d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1")).choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
             d.choose(QStringLiteral("cboTipoSubEstoque"), QStringLiteral("2 PISTA"));
             d.choose(QStringLiteral("cboTipoMovimento"), QStringLiteral("2 PISTA"));
             // The employee, and the product below, are left before the quantity is typed, so only
             // the quantity is pending when the confirm key comes.
             d.type(QStringLiteral("txt_funcionario"), QStringLiteral("1")).enter().tab();
             d.replace(QStringLiteral("txt_produto"), QStringLiteral("101")).tab();
             d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("2,5"));
         },
         Qt::Key_Tab,
         R"(SELECT [Codigo do Produto2], Quantidade, [Valor Total] FROM Movimento_Lubrificante WHERE Empresa = 1 AND Data = ?)",
         // The sale and the shift's product-sale entry it posted.
         R"(DELETE FROM Movimento_Lubrificante WHERE Empresa = 1 AND Data = ?;)"
         R"(DELETE FROM MovimentoCaixaPista WHERE Empresa = 1 AND Data = ? AND [Dados Interno] LIKE 'LUBRI|@|%')"},
        {"Transferência de Produtos", "movimento_saida_transferencia_produto",
         [](ScreenDriver& d) {
             d.replace(QStringLiteral("msk_data_transferencia"), QStringLiteral("15062024")).enter();
             // Document 502 identifies both sides of the transfer: the outgoing row of company 1,
             // which is also matched by date, and the incoming row of company 2, matched by number
             // alone.
             d.replace(QStringLiteral("txt_numero_documento"), QStringLiteral("502")).enter();
             d.choose(QStringLiteral("dbcbo_empresa"), QStringLiteral("POSTO KAVETRA RODOVIA"));
             d.replace(QStringLiteral("txt_produto"), QStringLiteral("201")).tab();
             // The query joins both sides, so a quantity of 3,5 that reached only one of them
             // would show up as a difference between the passes.
             d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("3,5"));
         },
         Qt::Key_Tab,
         R"(SELECT [Codigo do Produto2], Quantidade, [Entrou na Empresa] FROM Saida_Transferencia_Produto
            WHERE Empresa = 1 AND [Data da Transferencia] = ? AND [Numero do Documento] = 502
            UNION ALL SELECT [Codigo do Produto], Quantidade, Empresa FROM Entrada_Produto
            WHERE Empresa = 2 AND [Numero do Documento] = '502')",
         R"(DELETE FROM Saida_Transferencia_Produto WHERE Empresa = 1 AND [Data da Transferencia] = ? AND [Numero do Documento] = 502;
            DELETE FROM Entrada_Produto WHERE Empresa = 2 AND [Numero do Documento] = '502')"},
        {"Faltas dos Funcionários", "lst_falta_funcionario",
         [](ScreenDriver& d) {
             d.type(QStringLiteral("msk_data_inicial"), QStringLiteral("01062024")).enter();
             // The end date is the field left pending. The start date was confirmed with Enter,
             // which also brought the focus here.
             d.typeHere(QStringLiteral("30062024"));
         },
         Qt::Key_Tab, nullptr, nullptr},
        {"Recibo de Cesta Básica", "emissao_cesta_basica",
         [](ScreenDriver& d) {
             d.choose(QStringLiteral("dbcbo_funcionario"), QStringLiteral("JOAO BATISTA MOREIRA")).enter();
             d.replace(QStringLiteral("txt_valor"), QStringLiteral("75,5"));
         },
         Qt::Key_Tab, nullptr, nullptr},
        {"Recibo de Vale Transporte", "emissao_vale_transporte",
         [](ScreenDriver& d) {
             d.choose(QStringLiteral("dbcbo_funcionario"), QStringLiteral("JOAO BATISTA MOREIRA")).enter();
             // A report saves nothing, so this quantity is checked through the preview's text.
             d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("44"));
         },
         Qt::Key_Tab, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.menu);
        // Indexed by the pass's bool: slot 1 holds the result with the field left first, slot 0
        // the one with the key pressed in the field.
        QString salvo[2];
        const bool relatorio = c.salvo == nullptr;
        // The pass that leaves the field runs first and gives the reference result.
        for (const bool deixando : {true, false}) {
            SCOPED_TRACE(deixando ? "left first" : "key in the field");
            if (relatorio)
                principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QString::fromUtf8(c.menu)));
            else
                principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QString::fromUtf8(c.menu)));
            // The screen deletes itself once closed: its pointer is watched, not kept.
            const QPointer<QWidget> tela = aberta(QString::fromLatin1(c.tela));
            // Stops here if the menu opened no such screen, since the driver below needs a live
            // widget.
            ASSERT_TRUE(tela);
            ScreenDriver d(tela);
            // F2 starts a new record. A report has none to start and is typed into as it opens.
            if (!relatorio) d.key(Qt::Key_F2);
            c.digita(d);
            if (deixando) d.key(c.deixa);
            if (relatorio) {
                // A reference into the array outside this loop, so the text the preview handler
                // stores is still there for the comparison after both passes.
                QString& texto = salvo[deixando];
                // Both dialogs are announced before F9 is pressed, in the order they appear: first
                // the printer choice, which is accepted, then the preview.
                ui.expectModal(QStringLiteral("escolha_impressora"), [](QDialog* e) { ScreenDriver(e).click(QStringLiteral("cmd_ok")); });
                ui.expectModal(QStringLiteral("frm_preview"), [&texto](QDialog* p) {
                    // The text must be read before cmd_sair closes the preview.
                    texto = p->findChild<QPlainTextEdit*>(QStringLiteral("rtf_texto"))->toPlainText();
                    ScreenDriver(p).click(QStringLiteral("cmd_sair"));
                });
                d.key(Qt::Key_F9);
                // Lets pending events run before the report screen is closed.
                ScreenDriver::settle();
            } else {
                d.key(Qt::Key_F11);
                // Read right after F11 and before F12 and the exit, so the rows show what the
                // confirm key itself saved.
                salvo[deixando] = linhas(QString::fromLatin1(c.salvo));
                d.key(Qt::Key_F12);
            }
            d.click(QStringLiteral("cmd_sair"));
            // The watched pointer turns null once the screen is deleted. Either that or a hidden
            // screen counts as closed, as deletion may come later than closing.
            EXPECT_TRUE(!tela || !tela->isVisible());
            // Runs after the second pass too, because screens share tables: both measurement
            // screens write today's rows in MedicaoCombustivel, and leftovers from one would be
            // there when the other opens.
            if (c.desfaz)
                for (const QString& s : QString::fromLatin1(c.desfaz).split(u';'))
                    gConexao->ExecutaSQL(s, dia(s));
        }
        // Two empty results would be equal, so the reference pass must have saved or shown
        // something for the next comparison to mean anything.
        EXPECT_FALSE(salvo[true].isEmpty());
        EXPECT_EQ(salvo[false], salvo[true]);
    }
}

}  // namespace
