// The issued-cheque screens played as the clerk plays them: the register with its checks, moves,
// lookup and prints, the lookup on its own and the report of the period.

#include "cheque_fixture.h"

#include "payables/cheque_consulta.h"
#include "payables/cheque_emissao_folhas.h"
#include "payables/cheque_relatorio.h"
#include "payables/cheque_telas.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_relatorio.h"
#include "support/golden.h"

#include "support/duas_estacoes.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using namespace kvt::payables;
using kvt::test::ChequeTest;
using kvt::test::ScreenDriver;

// What the clerk types for a new cheque; an empty text leaves the field as it is.
struct ChequeDigitado {
    const char* conta = "BANCO DO BRASIL";
    const char* numero = "";
    const char* emissao = "10062024";
    const char* valor = "150,00";
    const char* favorecido = "COMPANHIA DE ENERGIA";
    const char* historico = "CONTA DE JUNHO";
    const char* vencimento = "";
    const char* situacao = "opt_aberto";
    const char* baixa = "";
};

class TelasCheque : public ChequeTest {
protected:
    void SetUp() override
    {
        ChequeTest::SetUp();
        registraTelasCheques();
    }
    // Novo and the fields, in the order of the screen.
    void digita(ScreenDriver& d, const ChequeDigitado& c)
    {
        d.click("cmd_novo");
        if (*c.conta) d.choose("cbo_conta", QString::fromUtf8(c.conta)).focus("txt_valor");
        if (*c.numero) d.replace("txt_numero", QString::fromLatin1(c.numero));
        d.replace("msk_data_emissao", QString::fromLatin1(c.emissao));
        d.replace("txt_valor", QString::fromLatin1(c.valor));
        d.replace("txt_favorecido", QString::fromUtf8(c.favorecido));
        d.replace("txt_historico", QString::fromUtf8(c.historico));
        if (*c.vencimento) d.replace("msk_data_vencimento", QString::fromLatin1(c.vencimento));
        d.click(QString::fromLatin1(c.situacao));
        if (*c.baixa) d.replace("msk_data_baixa", QString::fromLatin1(c.baixa));
    }
    QStringList cheques()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Data, Numero, Valor, Nome, Situacao, [Data de Vencimento], [Data da Baixa], [Numero da Conta]"
            " FROM Cheque_Folha ORDER BY Data, Numero"));
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int c = 0; c < 8; ++c)
                campos << (c == 0 || c == 5 || c == 6 ? rs.at(r, c).toDate().toString(Qt::ISODate)
                           : c == 2                   ? rs.at(r, c).toCurrency().toPlainString()
                                                      : rs.at(r, c).toString());
            out << campos.join(u'|');
        }
        return out;
    }
    // The lookup answered by a double click on the cheque of that number.
    std::function<void(QDialog*)> escolheNaConsulta(const char* numero)
    {
        return [numero](QDialog* tela) {
            ScreenDriver c(tela);
            kvt::test::expectAllHandlersWired(tela);
            c.click("opt_todos").replace("txt_condicao", QStringLiteral("01/01/2024")).key(Qt::Key_F11);
            auto* grade = c.get<QTableWidget>(QStringLiteral("grid_consulta"));
            int linha = -1;
            for (int r = 0; r < grade->rowCount(); ++r)
                if (grade->item(r, 1)->text() == QLatin1String(numero)) linha = r;
            EXPECT_GE(linha, 0) << "cheque " << numero << " not listed";
            if (linha >= 0) c.dblClick(QStringLiteral("grid_consulta"), linha, 3);
            EXPECT_FALSE(tela->isVisible());
        };
    }
    // The crossing question answered.
    void cruza(bool sim) { ui.expectMessage(QStringLiteral("Deseja Cruzar este cheque?"), sim ? kvt::ui::vbYes : kvt::ui::vbNo); }
};

TEST_F(TelasCheque, ACompanyWithoutChequesOffersNovoOnly)
{
    frm_emissao_cheques_folhas t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    for (const char* b : {"cmd_alterar", "cmd_excluir", "cmd_imprimir", "cmd_copia"})
        EXPECT_FALSE(d.control(QString::fromLatin1(b))->isEnabled()) << b;
    EXPECT_TRUE(t.cmd_novo->isEnabled());
    EXPECT_TRUE(t.cmd_sair->isEnabled());
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    // The company's bank accounts and the shared ones, by name; not the cash, not another company's.
    QStringList contas;
    for (int i = 0; i < t.cbo_conta->count(); ++i) contas << t.cbo_conta->itemText(i);
    EXPECT_EQ(contas, (QStringList{QStringLiteral("BANCO DO BRASIL"), QStringLiteral("BANCO ITAU")}));
    // Suppliers by default; the employees list holds the active ones.
    EXPECT_EQ(t.cbo_favorecido->count(), 2);
    d.click("cmd_novo").click("cmd_funcionarios");
    EXPECT_EQ(t.cbo_favorecido->count(), 1);
    EXPECT_EQ(t.cbo_favorecido->itemText(0), QStringLiteral("JOAO BATISTA"));
    EXPECT_TRUE(t.cmd_funcionarios->font().bold());
    d.click("cmd_cancelar");
    // Activations are audited, and no key does a button's work.
    d.key(Qt::Key_F2);
    EXPECT_EQ(t.estado(), frm_emissao_cheques_folhas::Estado::Navegando);
    EXPECT_GE(auditorias(QStringLiteral("frm_emissao_cheques_folhas"), 1), 1);
    EXPECT_EQ(auditorias(QStringLiteral("frm_emissao_cheques_folhas"), 2), 0);
    EXPECT_EQ(auditorias(QStringLiteral("frm_emissao_cheques_folhas"), 9), 0);
}

TEST_F(TelasCheque, TheRegisterChecksEachFieldInTurn)
{
    frm_emissao_cheques_folhas t;
    ScreenDriver d(&t);
    struct Caso {
        ChequeDigitado cheque;
        const char* mensagem;
        const char* foco;
    };
    const Caso casos[] = {
        {{.conta = ""}, "Selecione uma conta.", "cbo_conta"},
        {{.emissao = ""}, "Informe a data de emissão.", "msk_data_emissao"},
        {{.valor = "0"}, "Informe o valor do cheque.", "txt_valor"},
        {{.valor = "0", .situacao = "opt_baixado", .baixa = "12062024"}, "Informe o valor do cheque.", "txt_valor"},
        {{.historico = ""}, "Informe o historico.", "txt_historico"},
        {{.vencimento = "09062024"}, "Data de vencimento deve ser igual maior que 10/06/2024.", "msk_data_vencimento"},
        {{.situacao = "opt_baixado"}, "Informe a data da baixa.", "msk_data_baixa"},
        {{.situacao = "opt_cancelado", .baixa = "09062024"}, "Data da baixa deve ser igual maior que 10/06/2024.",
         "msk_data_baixa"},
    };
    for (const Caso& c : casos) {
        digita(d, c.cheque);
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.click("cmd_ok");
        EXPECT_EQ(ui.lastMessage(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco)) << c.mensagem;
        d.click("cmd_cancelar");
    }
    // A typed number is refused empty.
    digita(d, {});
    d.replace("txt_numero", QString());
    ui.expectMessage(QStringLiteral("Informe o número do cheque."));
    d.click("cmd_ok");
    d.click("cmd_cancelar");
    EXPECT_TRUE(cheques().isEmpty());

    // A cancelled cheque of 0 is kept; an empty due date is the zero date. A refused insert is told
    // as the register tells it, and the typed cheque stays.
    digita(d, {.valor = "0", .situacao = "opt_cancelado", .baixa = "10062024"});
    d.replace("msk_data_vencimento", QString());
    {
        kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("Cheque_Folha"));
        ui.expectMessage(QStringLiteral("Não foi possível incluir este registro!"));
        d.click("cmd_ok");
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Integridade!"));
        EXPECT_EQ(ui.messages().back().style, kvt::ui::vbCritical);
    }
    d.click("cmd_ok");
    EXPECT_EQ(cheques(), QStringList{QStringLiteral("2024-06-10|000001|0|COMPANHIA DE ENERGIA|C||2024-06-10|2")});
    EXPECT_EQ(t.msk_data_vencimento->text(), QStringLiteral("//"));   // the empty mask
    EXPECT_TRUE(t.lbl_extenso->text().isEmpty());
    EXPECT_TRUE(t.cmd_imprimir->isEnabled());
}

TEST_F(TelasCheque, NewChequesTakeTheAccountsNextNumberAndTheDateOfIssue)
{
    cheque(QDate(2024, 5, 2), "000099", "10", "A", "H1");
    cheque(QDate(2024, 5, 3), "000100", "10", "B", "H2");
    cheque(QDate(2024, 5, 4), "000500", "10", "C", "H3", "A", 0, "3");   // another account
    frm_emissao_cheques_folhas t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.txt_numero->text(), QStringLiteral("000500"));   // the company's last cheque
    d.click("cmd_novo").choose("cbo_conta", QStringLiteral("BANCO DO BRASIL")).key(Qt::Key_Return);
    EXPECT_EQ(t.txt_numero->text(), QStringLiteral("000101"));
    EXPECT_EQ(t.msk_data_emissao->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(t.msk_data_vencimento->text(), QStringLiteral("15/06/2024"));
    // Leaving the date of issue puts it in the due date and makes it the working date.
    d.replace("msk_data_emissao", QStringLiteral("20062024")).replace("txt_valor", QStringLiteral("1234.5"));
    EXPECT_EQ(t.msk_data_vencimento->text(), QStringLiteral("20/06/2024"));
    EXPECT_EQ(gDataDef, QDate(2024, 6, 20));
    d.key(Qt::Key_Return);
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(t.lbl_extenso->text(), ValorExtenso(*kvt::Currency::parse(QStringLiteral("1234.50"))));
    // A payee chosen from the list and then edited keeps the edit.
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_favorecido"));
    d.choose("cbo_favorecido", QStringLiteral("DISTRIBUIDORA PETRO SUL")).key(Qt::Key_Return);
    EXPECT_EQ(t.txt_favorecido->text(), QStringLiteral("DISTRIBUIDORA PETRO SUL"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_historico"));
    d.replace("txt_favorecido", QStringLiteral("DISTRIBUIDORA PETRO SUL FILIAL"));
    d.replace("txt_historico", QStringLiteral("NF 77")).key(Qt::Key_Return);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    d.click("cmd_ok");
    EXPECT_EQ(cheques().last(), QStringLiteral("2024-06-20|000101|1234.5|DISTRIBUIDORA PETRO SUL FILIAL|A|2024-06-20||2"));

    // Altering: the account proposes nothing; the key may change.
    d.click("cmd_alterar");
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_favorecido"));
    d.choose("cbo_conta", QStringLiteral("BANCO ITAU")).focus("txt_numero");
    EXPECT_EQ(t.txt_numero->text(), QStringLiteral("000101"));
    d.replace("txt_numero", QStringLiteral("000102")).click("cmd_ok");
    EXPECT_EQ(cheques().last(), QStringLiteral("2024-06-20|000102|1234.5|DISTRIBUIDORA PETRO SUL FILIAL|A|2024-06-20||3"));
    EXPECT_EQ(cheques().size(), 4);
}

// Two workstations start a new cheque of one account and are both offered 000101: the one saved
// second takes the next number, as proposed again at its save; a number typed by hand is the
// sheet's own and is stored as typed.
TEST_F(TelasCheque, ANumberOfferedToTwoWorkstationsIsTakenOnceTheLaterSaveTakesTheNext)
{
    cheque(QDate(2024, 5, 3), "000100", "10", "B", "H2");
    frm_emissao_cheques_folhas t;
    ScreenDriver d(&t);
    digita(d, {});
    EXPECT_EQ(t.txt_numero->text(), QStringLiteral("000101"));
    naOutraEstacao([&] { cheque(QDate(2024, 6, 12), "000101", "20", "OUTRA ESTACAO", "H"); });
    d.click("cmd_ok");
    EXPECT_EQ(t.estado(), frm_emissao_cheques_folhas::Estado::Navegando);
    EXPECT_EQ(t.txt_numero->text(), QStringLiteral("000102")) << "the cheque as stored is shown";
    ChequeDigitado aMao;
    aMao.numero = "000101";
    aMao.emissao = "11062024";
    digita(d, aMao);
    d.click("cmd_ok");
    QStringList numeros;
    for (const QString& c : cheques()) numeros << c.section(u'|', 0, 1);
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("2024-05-03|000100"), QStringLiteral("2024-06-10|000102"),
                                    QStringLiteral("2024-06-11|000101"), QStringLiteral("2024-06-12|000101")}));
}

TEST_F(TelasCheque, MovesSearchAndDelete)
{
    cheque(QDate(2024, 5, 2), "000010", "10", "PRIMEIRO", "H1");
    cheque(QDate(2024, 5, 3), "000011", "20", "SEGUNDO", "H2");
    cheque(QDate(2024, 5, 3), "0", "0", "SEM NUMERO", "H3", "C");
    cheque(QDate(2024, 5, 1), "000001", "30", "DE OUTRA", "H", "A", 0, "4", 2);
    frm_emissao_cheques_folhas t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.txt_favorecido->text(), QStringLiteral("SEGUNDO"));   // 03/05, "000011" after "0"
    d.click("cmd_primeiro");
    EXPECT_EQ(t.txt_favorecido->text(), QStringLiteral("PRIMEIRO"));
    ui.expectMessage(QStringLiteral("Início de Arquivo."));
    d.click("cmd_anterior");
    d.click("cmd_proximo").click("cmd_proximo");
    ui.expectMessage(QStringLiteral("Fim de Arquivo."));
    d.click("cmd_proximo");
    EXPECT_EQ(t.txt_favorecido->text(), QStringLiteral("SEGUNDO"));

    // The lookup finds the cheque of number 0, which cannot be deleted.
    ui.expectModal(QStringLiteral("consulta_cheque_folha"), escolheNaConsulta("0"));
    d.click("cmd_pesquisa");
    EXPECT_EQ(t.txt_favorecido->text(), QStringLiteral("SEM NUMERO"));
    d.click("cmd_excluir");   // no question, nothing deleted
    EXPECT_EQ(cheques().size(), 4);

    d.click("cmd_primeiro");
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes);
    d.click("cmd_excluir");
    EXPECT_EQ(cheques().size(), 3);
    EXPECT_EQ(t.txt_favorecido->text(), QStringLiteral("SEGUNDO"));   // the company's last one
}

TEST_F(TelasCheque, PrintsTheLeafOrItsCopyOnLayoutOne)
{
    cheque(QDate(2024, 6, 3), "000123", "120.5", "DISTRIBUIDORA PETRO SUL", "NF 4521");
    frm_emissao_cheques_folhas t;
    ScreenDriver d(&t);
    // Without the company's layout: its message, nothing printed, no print audited.
    cruza(false);
    ui.expectMessage(QStringLiteral("Não existe configuração para impressão de cheque."));
    d.click("cmd_imprimir");
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Ajustar Configuração de Cheque!"));
    EXPECT_TRUE(Printer().operations().empty());
    EXPECT_EQ(auditorias(QStringLiteral("frm_emissao_cheques_folhas"), 7), 0);

    layout();
    cruza(true);
    aceitaImpressora();
    const QString pdf = salvaPdf("cheque.pdf");
    d.click("cmd_imprimir");
    EXPECT_TRUE(QFile::exists(pdf));
    const QString log = Printer().operationLog();
    EXPECT_TRUE(log.contains(QStringLiteral("\"( Cento e Vinte Reais e Cinquenta Centavos.*"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\"BOM P/ 03/06/2024\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("line 10.500 0.000 5.000 6.000")));
    EXPECT_FALSE(log.contains(QStringLiteral("C/C:")));
    EXPECT_EQ(auditorias(QStringLiteral("frm_emissao_cheques_folhas"), 7), 1);
    ScreenDriver{&t};   // the window comes back once the printer choice has closed
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));

    // The copy is not audited; it adds the account and the number.
    cruza(false);
    aceitaImpressora();
    salvaPdf("copia.pdf");
    d.click("cmd_copia");
    EXPECT_TRUE(Printer().operationLog().contains(QStringLiteral("\"C/C: 2\"")));
    EXPECT_TRUE(Printer().operationLog().contains(QStringLiteral("\"Ch. N. 000123\"")));
    EXPECT_EQ(auditorias(QStringLiteral("frm_emissao_cheques_folhas"), 7), 1);
    d.click("cmd_sair");
    EXPECT_EQ(auditorias(QStringLiteral("frm_emissao_cheques_folhas"), 11), 1);
}

TEST_F(TelasCheque, TheLookupOnItsOwn)
{
    cheque(QDate(2024, 6, 15), "000005", "10", "ABERTO", "H1");
    cheque(QDate(2024, 6, 16), "000006", "20", "BAIXADO", "H2", "B");
    cheque(QDate(2024, 6, 16), "000007", "30", "OUTRA EMPRESA", "H3", "A", 0, "4", 2);
    consulta_cheque_folha c;
    ScreenDriver d(&c);
    kvt::test::expectAllHandlersWired(&c);
    // Open cheques since the working date, at once.
    EXPECT_EQ(c.cbo_campo->currentText(), QStringLiteral("Data"));
    EXPECT_EQ(c.cbo_operador->currentText(), QStringLiteral("Maior Igual"));
    ASSERT_EQ(c.grid_consulta->rowCount(), 1);
    EXPECT_EQ(c.grid_consulta->item(0, 3)->text(), QStringLiteral("ABERTO"));
    EXPECT_EQ(c.grid_consulta->item(0, 2)->text(), QStringLiteral("10,00"));
    EXPECT_TRUE(c.grid_consulta->item(0, 5)->text().isEmpty());   // no settlement date
    // "Todos" by a name: the condition is a bound value, so a quote is only a character.
    d.choose("cbo_campo", QStringLiteral("Nome")).choose("cbo_operador", QStringLiteral("Semelhante"));
    d.replace("txt_condicao", QStringLiteral("X' OR 'A'='A")).click("opt_todos").key(Qt::Key_Return);
    EXPECT_EQ(c.grid_consulta->rowCount(), 0);
    d.replace("txt_condicao", QStringLiteral("BAIX")).focus("opt_todos").key(Qt::Key_Return);
    ASSERT_EQ(c.grid_consulta->rowCount(), 1);
    EXPECT_EQ(c.grid_consulta->item(0, 6)->text(), QStringLiteral("B"));
    // An empty grid answers an empty gString.
    d.replace("txt_condicao", QStringLiteral("NINGUEM")).key(Qt::Key_F11);
    ASSERT_EQ(c.grid_consulta->rowCount(), 0);
    gString = QStringLiteral("x|@|");
    d.focus("grid_consulta").key(Qt::Key_Return);
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_FALSE(c.isVisible());

    // The condition typed with Ok comes back next time.
    consulta_cheque_folha outra;
    ScreenDriver o(&outra);
    EXPECT_EQ(outra.cbo_campo->currentText(), QStringLiteral("Nome"));
    EXPECT_EQ(outra.txt_condicao->text(), QStringLiteral("NINGUEM"));
}

TEST_F(TelasCheque, TheReportOfThePeriod)
{
    cheque(QDate(2024, 6, 3), "000012", "120.5", "DISTRIBUIDORA PETRO SUL", "NF 4521", "A", 1);
    cheque(QDate(2024, 6, 3), "000011", "80", "COMPANHIA DE ENERGIA", "ENERGIA MAIO", "B", 2);
    cheque(QDate(2024, 6, 10), "000013", "0", "CANCELADO", "ERRO", "C", 2);
    cheque(QDate(2024, 7, 1), "000014", "99", "FORA DO PERIODO", "H", "A", 1);
    relatorio_cheque_folha t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data_emissao->text(), QStringLiteral("15/06/2024"));
    ui.expectMessage(QStringLiteral("Informe a data inicial."));
    d.key(Qt::Key_F9);
    d.replace("msk_data_inicial", QStringLiteral("01062024")).replace("msk_data_final", QStringLiteral("31052024"));
    ui.expectMessage(QStringLiteral("Data final deve ser maior que a data inicial."));
    d.key(Qt::Key_F9);
    d.replace("msk_data_final", QStringLiteral("30062024")).click("opt_todos").click("opt_ordem_numero");

    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(titulo, QStringLiteral("Relação dos Cheques (Avulso)"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("rel_cheque_folha.txt"), roteiro));
    EXPECT_EQ(auditorias(QStringLiteral("relatorio_cheque_folha"), 6), 1);

    // The holder and the situation narrow it.
    d.choose("cbo_cheque_posse", QStringLiteral("2 Escritorio")).click("opt_baixado");
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_TRUE(roteiro.contains("ENERGIA MAIO"));
    EXPECT_FALSE(roteiro.contains("NF 4521"));
    EXPECT_FALSE(roteiro.contains("CANCELADO"));
    EXPECT_TRUE(roteiro.contains("Cheques Baixados"));
    EXPECT_TRUE(roteiro.contains("Escritorio"));
}

// A cheque another workstation settled or deleted while this screen showed it is never written
// back from the screen: a settled cheque is never reopened.
TEST_F(TelasCheque, AChequeSettledOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    auto outra = db.another();
    ASSERT_TRUE(outra);
    kvt::test::ConfereDuasEstacoes(
        {.grava = [this] { cheque(QDate(2024, 5, 2), "000010", "10", "PRIMEIRO", "H1"); },
         .tela = [] { return std::make_unique<frm_emissao_cheques_folhas>(); },
         .caixaAlterada = QStringLiteral("txt_valor"),
         .textoAlterado = QStringLiteral("15"),
         .perguntasExclusao = {{QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes}},
         .limpa = {QStringLiteral("DELETE FROM Cheque_Folha")},
         .alteraLa = {QStringLiteral("UPDATE Cheque_Folha SET Situacao = 'B', [Data da Baixa] = Data")},
         .excluiLa = {QStringLiteral("DELETE FROM Cheque_Folha")},
         .linhas = [this] { return cheques(); }},
        *outra, ui);
}

}  // namespace
