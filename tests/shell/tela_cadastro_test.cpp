// The data-entry button protocol on a small screen of a test-only table: the states and the
// buttons they enable, the keys, the confirmations, the audit rows, and the messages shown only
// after the transaction has ended.

#include "records/registro.h"
#include "records/schema.h"
#include "platform/printer.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/tela_cadastro.h"
#include "shell/event_wiring.h"
#include "platform/ui.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <QListWidget>

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>
#include <QVBoxLayout>

// Drives a minimal data-entry screen and some small report screens by keys and clicks, and checks
// what the user sees against what reached the database. The fixture creates Teste_Cadastro before
// a test and drops it afterwards; `tela_teste` ties two fields to one `registro`, and the base
// screen decides when its overrides run. ScreenDriver supplies the input and `ui` answers the
// message boxes, so an expected message is scripted before the key or click that raises it. The
// tests then compare the screen's state, the table and the operation codes in Auditoria, which are
// looked up by the screen name "tela_teste".
#define KVT_COLUNAS_cTesteCadastro(X)  \
    X(Codigo,  Inteiro,  "Codigo",  1) \
    X(Nome,    Texto,    "Nome",    1)

class cTesteCadastro : public kvt::records::Registro {
public:
    // The same column list feeds the members here and the table in KVT_TABELA, so a column added
    // to the macro reaches both.
    KVT_REGISTRO(cTesteCadastro, KVT_COLUNAS_cTesteCadastro)
};

// Codigo alone is the key, so a second row with the same code is refused; the test of the refused
// save relies on that.
KVT_TABELA(cTesteCadastro, "Teste_Cadastro", KVT_COLUNAS_cTesteCadastro, .chave = {"Codigo"}, .colunaNome = "Nome")

namespace {

using kvt::shell::TelaCadastro;
using kvt::shell::Verificacao;
using kvt::test::ScreenDriver;

class tela_teste : public TelaCadastro {
public:
    tela_teste() : TelaCadastro(QStringLiteral("tela_teste"))
    {
        // The object names are what the driver's calls use, as in d.type("txt_codigo", "1");
        // renaming one here means renaming it in the tests.
        txt_codigo = new QLineEdit(this);
        txt_codigo->setObjectName(QStringLiteral("txt_codigo"));
        txt_nome = new QLineEdit(this);
        txt_nome->setObjectName(QStringLiteral("txt_nome"));
        areaCampos()->addWidget(txt_codigo);
        areaCampos()->addWidget(txt_nome);
    }

    QLineEdit* txt_codigo;
    QLineEdit* txt_nome;
    // Holds the record being shown and also the one being saved. Next and previous start from its
    // Codigo, so it has to follow what the screen shows.
    cTesteCadastro registro;
    // Makes GravaRegistro throw, to tell an error while saving apart from a save that returns
    // false.
    bool lancaAoGravar = false;
    bool mensagemDentroDaTransacao = false;

protected:
    void LimpaCampos() override
    {
        txt_codigo->clear();
        txt_nome->clear();
    }
    void MostraRegistro() override
    {
        txt_codigo->setText(QString::number(registro.Codigo));
        txt_nome->setText(registro.Nome);
    }
    // Codigo opens only for a new record, since it is the key: (true, true) enables both fields,
    // (true, false) only the name, and (false, either) none.
    void HabilitaCampos(bool habilita, bool novo) override
    {
        txt_codigo->setEnabled(habilita && novo);
        txt_nome->setEnabled(habilita);
    }
    // Returns the text, the title and the field that takes the focus; the base shows the message.
    // The first failing field wins, so an empty screen complains about the code and not about the
    // name.
    Verificacao VerificaCampos() override
    {
        // toInt() gives 0 for empty or non-numeric text, so this one comparison refuses those as
        // well as zero and negative codes.
        if (txt_codigo->text().toInt() <= 0) return {QStringLiteral("Informe o código."), QStringLiteral("Atenção!"), txt_codigo};
        if (txt_nome->text().trimmed().isEmpty())
            return {QStringLiteral("Informe o nome."), QStringLiteral("Atenção!"), txt_nome};
        return Verificacao::ok();
    }
    bool GravaRegistro(bool novo) override
    {
        // Thrown before the record is touched, so nothing has been written when the base catches
        // it.
        if (lancaAoGravar) throw std::runtime_error("falha do disco");
        registro.Codigo = txt_codigo->text().toInt();
        registro.Nome = txt_nome->text();
        // The bool is the database's answer: false, as for a duplicate key, makes the base roll
        // back and tell the user, while an exception shows its own text instead.
        return novo ? registro.Incluir() : registro.Alterar();
    }
    bool ExcluiRegistro() override { return registro.Excluir(); }
    bool LocalizaRegistro(Movimento m) override
    {
        // There is no default, so a compiler that checks enum switches can point at a movement
        // added later; the return below covers values outside the enum.
        switch (m) {
        case Movimento::Primeiro: return registro.LocalizarPrimeiro();
        case Movimento::Ultimo: return registro.LocalizarUltimo();
        case Movimento::Proximo: return registro.LocalizarProximo(registro.Codigo);
        case Movimento::Anterior: return registro.LocalizarAnterior(registro.Codigo);
        }
        return false;
    }
    // Built from the fields and not from `registro`, so it describes what is on the screen at the
    // moment of the call. That is how one alteration can be audited with the text before and after
    // the typing.
    QString DescricaoRegistro() const override
    {
        return QStringLiteral("Codigo: ") + txt_codigo->text() + QStringLiteral(" Nome: ") + txt_nome->text();
    }
};

class Cadastro : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        // Globals outlive a test within the same process, so they are reset before each one.
        ResetaVariaveisGlobais();
        ASSERT_TRUE(kvt::records::atualizaEsquema(db.con(), {&cTesteCadastro::declaracao()}));
    }
    void TearDown() override { db->ExecutaSQL(QStringLiteral("DROP TABLE Teste_Cadastro")); }

    // Has to stay void, because ASSERT_TRUE returns without a value. It writes through the record
    // class and not through a screen, so it adds no row under "tela_teste".
    void insere(int codigo, const char* nome)
    {
        cTesteCadastro r;
        r.Codigo = codigo;
        r.Nome = QString::fromLatin1(nome);
        ASSERT_TRUE(r.Incluir());
    }
    // The buttons enabled: Novo Alterar Excluir Pesquisa |< < > >| Ok Cancelar Sair.
    static QString botoes(const tela_teste& t)
    {
        QString s;
        // The order of this list fixes the meaning of each digit in the masks below; a button
        // inserted here shifts all three of them.
        for (QPushButton* b : {t.cmd_novo, t.cmd_alterar, t.cmd_excluir, t.cmd_pesquisa, t.cmd_primeiro,
                               t.cmd_anterior, t.cmd_proximo, t.cmd_ultimo, t.cmd_ok, t.cmd_cancelar, t.cmd_sair})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Gives the codes in the order they were written. As the tests show them: 1 opening, 2 new, 3
    // alter, 4 delete, 6 preview, 7 print, 9 cancel, 10 confirmed, 11 closing, 12 first, 13
    // previous, 14 next, 15 last.
    QList<int> operacoes()
    {
        QList<int> ops;
        auto rs = db->AbreRecordset(QStringLiteral("SELECT Operacao FROM Auditoria WHERE [Nome Interno do Programa] = ? ORDER BY Codigo"),
                                    {QStringLiteral("tela_teste")});
        for (; !rs.eof(); rs.moveNext()) ops << rs.field("Operacao").toInt();
        return ops;
    }
    // Descending order puts the newest confirmation first, so only the first row is read. Call it
    // after something has been confirmed, since it does not check for an empty result.
    QString observacaoUltima()
    {
        auto rs = db->AbreRecordset(QStringLiteral("SELECT Observacao FROM Auditoria WHERE Operacao = 10 ORDER BY Codigo DESC"));
        return rs.field("Observacao").toString();
    }
    int linhas() { return db->AbreRecordset(QStringLiteral("SELECT Codigo FROM Teste_Cadastro")).count(); }

    // Without a record the second and third digits are 0: there is nothing to alter or delete, yet
    // search, the four moves and Sair stay on. `navegando` differs only in those two digits, and
    // `digitando` leaves just Ok and Cancelar.
    const QString navegandoVazio = QStringLiteral("10011111001");
    const QString navegando = QStringLiteral("11111111001");
    const QString digitando = QStringLiteral("00000000110");
};

TEST_F(Cadastro, StateTableOfTheButtons)
{
    tela_teste t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(botoes(t), navegandoVazio);
    EXPECT_FALSE(t.txt_nome->isEnabled());

    // One step of the table: the input, then the state and the button mask it must lead to. `acao`
    // only names the step in a failure.
    struct Passo {
        const char* acao;
        std::function<void()> faz;
        TelaCadastro::Estado estado;
        QString botoes;
    };
    // The steps build on each other and cannot be reordered: "type and F11" needs the new record
    // opened by F2, and F3 needs the row which that save created.
    const std::vector<Passo> passos = {
        {"Novo", [&] { d.click("cmd_novo"); }, TelaCadastro::Estado::Incluindo, digitando},
        {"Cancelar", [&] { d.click("cmd_cancelar"); }, TelaCadastro::Estado::Navegando, navegandoVazio},
        {"F2", [&] { d.key(Qt::Key_F2); }, TelaCadastro::Estado::Incluindo, digitando},
        {"type and F11",
         [&] { d.type("txt_codigo", "1").type("txt_nome", "ANA").key(Qt::Key_F11); },
         TelaCadastro::Estado::Navegando, navegando},
        {"F3", [&] { d.key(Qt::Key_F3); }, TelaCadastro::Estado::Alterando, digitando},
        {"F12", [&] { d.key(Qt::Key_F12); }, TelaCadastro::Estado::Navegando, navegando},
        {"Alterar", [&] { d.click("cmd_alterar"); }, TelaCadastro::Estado::Alterando, digitando},
        {"F2 ignored while altering", [&] { d.key(Qt::Key_F2); }, TelaCadastro::Estado::Alterando, digitando},
        {"Ok", [&] { d.replace("txt_nome", "ANA MARIA").click("cmd_ok"); }, TelaCadastro::Estado::Navegando, navegando},
        {"F11 ignored while browsing", [&] { d.key(Qt::Key_F11); }, TelaCadastro::Estado::Navegando, navegando},
        {"Esc does not close", [&] { d.key(Qt::Key_Escape); }, TelaCadastro::Estado::Navegando, navegando},
    };
    for (const Passo& p : passos) {
        p.faz();
        EXPECT_EQ(t.estado(), p.estado) << p.acao;
        EXPECT_EQ(botoes(t), p.botoes) << p.acao;
    }
    EXPECT_TRUE(t.isVisible());
    EXPECT_FALSE(t.txt_codigo->isEnabled());
    EXPECT_EQ(linhas(), 1);
    cTesteCadastro r;
    ASSERT_TRUE(r.LocalizarCodigo(1));
    EXPECT_EQ(r.Nome, QStringLiteral("ANA MARIA"));
    // Traced: open 1, Novo 2, Cancelar 9, F2 2, F11 10, F3 3, F12 9, Alterar 3, Ok 10. The ignored
    // keys, F2 while altering, F11 while browsing and Esc, leave no row.
    EXPECT_EQ(operacoes(), (QList<int>{1, 2, 9, 2, 10, 3, 9, 3, 10}));
    // The name was replaced between the two descriptions, so "De:" carries ANA and "Para:" carries
    // ANA MARIA.
    EXPECT_EQ(observacaoUltima(), QStringLiteral("De:Codigo: 1 Nome: ANA Para:Codigo: 1 Nome: ANA MARIA"));
}

TEST_F(Cadastro, FieldsEnabledForNewAndForAltering)
{
    // Inserted before the screen exists, so that opening it already finds a record to show.
    insere(5, "JOSE");
    tela_teste t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.txt_nome->text(), QStringLiteral("JOSE"));
    d.click("cmd_novo");
    EXPECT_TRUE(t.txt_codigo->isEnabled());
    EXPECT_TRUE(t.txt_nome->text().isEmpty());
    d.click("cmd_cancelar");
    EXPECT_EQ(t.txt_nome->text(), QStringLiteral("JOSE"));   // the shown record comes back
    d.click("cmd_alterar");
    EXPECT_FALSE(t.txt_codigo->isEnabled());   // the key is not typed over
    EXPECT_TRUE(t.txt_nome->isEnabled());
}

TEST_F(Cadastro, CheckMessageKeepsTheTypedRecord)
{
    tela_teste t;
    ScreenDriver d(&t);
    // A valid code with no name passes the first check and fails the second, which is why the
    // focus ends in txt_nome.
    d.click("cmd_novo").type("txt_codigo", "3");
    ui.expectMessage(QStringLiteral("Informe o nome."));
    d.click("cmd_ok");
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    EXPECT_EQ(t.txt_codigo->text(), QStringLiteral("3"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_nome"));
    EXPECT_EQ(linhas(), 0);
    // Ok stopped by the check leaves no row: only the opening and the new record are there.
    EXPECT_EQ(operacoes(), (QList<int>{1, 2}));
    // The close box does not drop what is being typed without a word: No keeps it, Sim leaves
    // it as Cancelar does.
    ui.expectMessage(QStringLiteral("Deseja sair sem gravá-lo?"), kvt::ui::vbNo);
    d.close();
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Sair da Digitação!"));
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    EXPECT_EQ(t.txt_codigo->text(), QStringLiteral("3"));
    ui.expectMessage(QStringLiteral("Deseja sair sem gravá-lo?"), kvt::ui::vbYes);
    d.close();
    EXPECT_FALSE(t.isVisible());
    EXPECT_EQ(linhas(), 0);
    // Answering No added nothing. Answering Yes wrote the cancellation 9 first and then the
    // closing 11.
    EXPECT_EQ(operacoes(), (QList<int>{1, 2, 9, 11}));
}

TEST_F(Cadastro, RefusedSaveIsToldAfterTheRollbackAndNothingTypedIsLost)
{
    insere(1, "ANA");
    tela_teste t;
    ScreenDriver d(&t);
    // Both fields pass VerificaCampos, so the refusal can only come from the key that ANA already
    // holds.
    d.click("cmd_novo").type("txt_codigo", "1").type("txt_nome", "OUTRA ANA");
    // The scripted ui fails the test if this message came while the transaction was open.
    ui.expectMessage(QStringLiteral("Não foi possível incluir este registro!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Verificação!"));
    EXPECT_FALSE(db->emTransacao());
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    EXPECT_EQ(t.txt_nome->text(), QStringLiteral("OUTRA ANA"));
    EXPECT_EQ(linhas(), 1);
    // No confirmation is audited for a save the database refused.
    EXPECT_EQ(operacoes(), (QList<int>{1, 2}));
}

TEST_F(Cadastro, AnErrorWhileSavingRollsBackAndShowsItsText)
{
    tela_teste t;
    ScreenDriver d(&t);
    d.click("cmd_novo").type("txt_codigo", "2").type("txt_nome", "BIA");
    // Set after the typing and before Ok, so the fields are valid and the save itself is what
    // fails.
    t.lancaAoGravar = true;
    ui.expectMessage(QStringLiteral("falha do disco"));
    d.click("cmd_ok");
    EXPECT_FALSE(db->emTransacao());
    // The screen stays in the new record after the error, just as after a refused save, so the
    // user can try again.
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    EXPECT_EQ(linhas(), 0);
}

TEST_F(Cadastro, DeletionAsksFirstAndShowsTheLastRecordLeft)
{
    insere(1, "ANA");
    insere(2, "BIA");
    tela_teste t;
    ScreenDriver d(&t);
    // Opening shows the last record, here 2 of the two inserted.
    EXPECT_EQ(t.txt_codigo->text(), QStringLiteral("2"));

    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbNo);
    d.key(Qt::Key_F4);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Exclusão de Registro!"));
    // The second button of a Yes/No box is No, so a plain Enter does not delete.
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2);
    EXPECT_EQ(linhas(), 2);

    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes);
    d.click("cmd_excluir");
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(t.txt_codigo->text(), QStringLiteral("1"));
    EXPECT_EQ(botoes(t), navegando);

    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes);
    d.click("cmd_excluir");
    EXPECT_EQ(linhas(), 0);
    // With the last row gone there is no record to fall back on: the fields are cleared and the
    // mask returns to the one for an empty table.
    EXPECT_TRUE(t.txt_codigo->text().isEmpty());
    EXPECT_EQ(botoes(t), navegandoVazio);
    // A 4 is written for the request even when the answer is No; only a deletion carried out adds
    // a 10. Hence 4 for the refusal, then 4 and 10 for each of the two deletions.
    EXPECT_EQ(operacoes(), (QList<int>{1, 4, 4, 10, 4, 10}));
    EXPECT_EQ(observacaoUltima(), QStringLiteral("Exclusão: Codigo: 1 Nome: ANA"));
}

TEST_F(Cadastro, MovesWalkTheTableAndWriteTheirCodes)
{
    insere(1, "ANA");
    insere(2, "BIA");
    insere(3, "CAIO");
    tela_teste t;
    ScreenDriver d(&t);
    // The repeated "3" and "1" are the ends of the table: F9 on the last record and F8 on the
    // first keep the record shown.
    const struct { Qt::Key tecla; const char* codigo; } passos[] = {
        {Qt::Key_F7, "1"}, {Qt::Key_F9, "2"}, {Qt::Key_F9, "3"}, {Qt::Key_F9, "3"},
        {Qt::Key_F8, "2"}, {Qt::Key_F10, "3"}, {Qt::Key_F8, "2"}, {Qt::Key_F8, "1"}, {Qt::Key_F8, "1"},
    };
    for (const auto& p : passos) {
        d.key(p.tecla);
        EXPECT_EQ(t.txt_codigo->text(), QString::fromLatin1(p.codigo)) << p.tecla;
    }
    // After the opening 1 there is one code for each key, the moves at the ends included: F7 12,
    // F9 14 three times, F8 13, F10 15, then F8 13 three times.
    EXPECT_EQ(operacoes(), (QList<int>{1, 12, 14, 14, 14, 13, 15, 13, 13, 13}));
    // A function key with Shift, Ctrl or Alt is not the protocol's.
    d.key(Qt::Key_F10, Qt::ShiftModifier);
    // Plain F10 would have shown 3 here.
    EXPECT_EQ(t.txt_codigo->text(), QStringLiteral("1"));
}

TEST_F(Cadastro, SairWritesTheClosingRowOnce)
{
    tela_teste t;
    ScreenDriver d(&t);
    d.click("cmd_sair");
    EXPECT_FALSE(t.isVisible());
    // Shown again and closed by the box, the same screen writes neither a second opening row nor a
    // second closing row.
    t.show();
    d.close();
    EXPECT_EQ(operacoes(), (QList<int>{1, 11}));
}

// The base's keys act as clicks on its buttons: F11 in the name leaves it first, so its LostFocus
// (here: upper case, "?" refused with a message) runs before the save; a refusal keeps the record
// unsaved, and F12 leaves the typing without the check.
TEST_F(Cadastro, F11InAFieldLeavesItFirstAndItsRefusalStopsTheSave)
{
    class com_saida : public tela_teste {
    public:
        com_saida()
        {
            eventos().lostFocus(txt_nome, [this] {
                // The upper case is set before the check, so a refused "ana?" stays in the field
                // as "ANA?". Putting the focus back in the field is how this handler signals the
                // refusal.
                txt_nome->setText(txt_nome->text().toUpper());
                if (txt_nome->text().contains(u'?')) {
                    kvt::ui::MsgBox(QStringLiteral("Nome inválido."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
                    txt_nome->setFocus();
                }
            });
        }
    } t;
    ScreenDriver d(&t);
    d.key(Qt::Key_F2).type("txt_codigo", "7").type("txt_nome", "ana?");
    ui.expectMessage("Nome inválido.");
    d.key(Qt::Key_F11);
    // The handler ran before the save and took the focus back, so F11 never reached the table.
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    EXPECT_EQ(d.focusedName(), u"txt_nome");
    d.key(Qt::Key_F12);
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Navegando) << "Cancelar is not held by the name's check";
    d.key(Qt::Key_F2).type("txt_codigo", "7").type("txt_nome", "ana");
    d.key(Qt::Key_F11);
    ASSERT_EQ(linhas(), 1);
    // Reads the row back from the table, so the name compared is the stored one and not what was
    // left in memory.
    ASSERT_TRUE(t.registro.LocalizarUltimo());
    EXPECT_EQ(t.registro.Nome, u"ANA");
}

class tela_relatorio_teste : public kvt::shell::TelaRelatorio {
public:
    // Uses the data-entry screen's name so that operacoes() finds the rows of the reports too.
    tela_relatorio_teste() : TelaRelatorio(QStringLiteral("tela_teste")) {}
    int impressos = 0;
    int visualizados = 0;
    bool recusa = false;

protected:
    // The counter rises before the answer, so it counts calls and not successes; the base writes
    // the audit row only when the answer is true.
    bool Imprimir() override { ++impressos; return !recusa; }
    bool Visualizar() override { ++visualizados; return !recusa; }
};

TEST_F(Cadastro, ReportKeysPrintAndPreview)
{
    tela_relatorio_teste r;
    ScreenDriver d(&r);
    kvt::test::expectAllHandlersWired(&r);
    // F5 is not a report key here: it raises neither counter and leaves no code in the list below.
    d.key(Qt::Key_F6).key(Qt::Key_F9).key(Qt::Key_F5);
    EXPECT_EQ(r.impressos, 1);
    EXPECT_EQ(r.visualizados, 1);
    r.recusa = true;
    d.click("cmd_visualizar").click("cmd_sair");
    EXPECT_FALSE(r.isVisible());
    // F6 gives 7 and F9 gives 6. The refused preview adds nothing, so the closing 11 comes next.
    EXPECT_EQ(operacoes(), (QList<int>{1, 7, 6, 11}));
}

// F6 and F9 in a field of a report screen leave it first: the report takes what its LostFocus made
// of the text (a month completed with its year).
TEST_F(Cadastro, ReportKeysInAFieldLeaveItFirst)
{
    class com_mes : public tela_relatorio_teste {
    public:
        com_mes()
        {
            msk_mes->setObjectName(QStringLiteral("msk_mes"));
            areaCampos()->addWidget(msk_mes);
            eventos().lostFocus(msk_mes, [this] {
                // Only a bare month is completed: "05" becomes "05/2024", which is seven
                // characters long and is left alone when the focus leaves the field again.
                if (msk_mes->text().size() == 2) msk_mes->setText(msk_mes->text() + QStringLiteral("/2024"));
            });
        }
        // Created by its initializer, which runs after the base is built and before the
        // constructor body, so the body can already name it and connect it.
        QLineEdit* msk_mes = new QLineEdit(this);
        QStringList meses;
    protected:
        // Notes the text at the moment the report would read it, then lets the parent class count
        // the call.
        bool Imprimir() override { meses << msk_mes->text(); return tela_relatorio_teste::Imprimir(); }
        bool Visualizar() override { meses << msk_mes->text(); return tela_relatorio_teste::Visualizar(); }
    } r;
    ScreenDriver d(&r);
    d.type("msk_mes", "05").key(Qt::Key_F6);
    d.replace("msk_mes", "06").key(Qt::Key_F9);
    EXPECT_EQ(r.meses, (QStringList{"05/2024", "06/2024"}));
}

// A text report declared on the report base: its checks, wait box, text printer, audit text and
// script; what the run looked like from inside is kept.
class relatorio_roteiro_teste : public kvt::shell::TelaRelatorio {
public:
    relatorio_roteiro_teste() : TelaRelatorio(QStringLiteral("tela_teste"))
    {
        txt_ref = new QLineEdit(this);
        txt_ref->setObjectName(QStringLiteral("txt_ref"));
        areaCampos()->addWidget(txt_ref);
    }
    QLineEdit* txt_ref;
    QString aguarde;          // the wait box's title
    bool texto = true;        // the text printer (else none)
    int geracoes = 0;
    bool falha = false;       // the drawing raises an error
    bool botoesDuranteRun = true;
    bool aguardeDuranteRun = false;
    bool inicia = true;       // IniciaRodada lets the run go on
    QStringList etapas;       // the run's own steps as they came

protected:
    // First step of a run. False ends it at once, before ValidaCampos, and EncerraRodada is then
    // not called either.
    bool IniciaRodada(bool) override
    {
        etapas << QStringLiteral("inicia");
        return inicia;
    }
    // Last step of a run that got past IniciaRodada. `conferida` tells whether ValidaCampos
    // passed; " sem botões" is added only when all three buttons are off, which is the case once
    // the checks have passed.
    void EncerraRodada(bool, bool conferida) override
    {
        const bool botoes = cmd_imprimir->isEnabled() || cmd_visualizar->isEnabled() || cmd_sair->isEnabled();
        etapas << QStringLiteral("encerra %1%2").arg(conferida ? "conferida" : "recusada", botoes ? "" : " sem botões");
    }

protected:
    // Unlike VerificaCampos on the data-entry screen, this check shows its own message and moves
    // the focus itself, then only answers yes or no.
    bool ValidaCampos() override
    {
        if (!txt_ref->text().isEmpty()) return true;
        kvt::ui::MsgBox(QStringLiteral("Informe a referência."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txt_ref->setFocus();
        return false;
    }
    QString TextoAguarde(bool) const override { return aguarde; }
    // Texto makes the run ask for a printer before it draws, and a refusal there skips
    // GeraRelatorio. Nenhuma goes straight to it.
    kvt::shell::ImpressoraRelatorio Impressora(bool) override
    {
        return texto ? kvt::shell::ImpressoraRelatorio::Texto : kvt::shell::ImpressoraRelatorio::Nenhuma;
    }
    // Goes into the Observacao of the audit row, for a preview and for a print alike, as in
    // "Ref:05/2026".
    QString TextoAuditoria(bool) const override { return QStringLiteral("Ref:") + txt_ref->text(); }
    bool GeraRelatorio(bool imprimir) override
    {
        ++geracoes;
        etapas << QStringLiteral("gera");
        // Sampled here because the whole run happens inside one key or click: by the time the test
        // gets control back, the buttons are on again and the wait box is gone.
        botoesDuranteRun = cmd_imprimir->isEnabled() || cmd_visualizar->isEnabled() || cmd_sair->isEnabled();
        aguardeDuranteRun = aguardeVisivel();
        if (falha) throw std::runtime_error("impressora sem papel");
        // Without the text printer there is nothing to emit, but true still counts as a report
        // made, so the audit row is written.
        if (!texto) return true;
        return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Teste"), [](kvt::shell::RoteiroTexto& r) {
            r.iniciaPagina();
            r.imprime(QStringLiteral("LINHA DO TESTE"));
            return true;
        });
    }

public:
    // Searches the application's windows because the wait box belongs to the base and is not
    // reachable from here. Static, so a preview callback can ask without a screen at hand.
    static bool aguardeVisivel()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<kvt::shell::frmAguarde*>(w) && w->isVisible()) return true;
        return false;
    }
};

class RunFlow : public Cadastro {
protected:
    // The clerk picks the duplicate printer, which a text report refuses.
    void recusaImpressora() { kvt::test::RespostasRelatorio(ui).recusaImpressora(); }
    // Hides the fixture's linhas(), which counts table rows: in RunFlow the name means the code
    // and text of the print and preview rows, without the opening and closing ones.
    QList<QPair<int, QString>> linhas()
    {
        QList<QPair<int, QString>> r;
        auto rs = db->AbreRecordset(QStringLiteral("SELECT Operacao, Observacao FROM Auditoria WHERE [Nome Interno do Programa] = ?"
                                                   " AND Operacao IN (6, 7) ORDER BY Codigo"),
                                    {QStringLiteral("tela_teste")});
        for (; !rs.eof(); rs.moveNext()) r << qMakePair(rs.field("Operacao").toInt(), rs.field("Observacao").toString().trimmed());
        return r;
    }
};

// F9 with the focus still in the field: the buttons are off while the report runs, the wait box
// is up while it is prepared and gone under the preview, the audit row carries the screen's text,
// and the focus comes back to the field.
TEST_F(RunFlow, PreviewRunsChecksWaitBoxAuditAndScript)
{
    DefineImpressoraAtual(QStringLiteral("EPSON_LX-300"));
    relatorio_roteiro_teste r;
    r.aguarde = QStringLiteral("Gerando Relatório!");
    ScreenDriver d(&r);
    ui.expectMessage(QStringLiteral("Informe a referência."));
    d.key("txt_ref", Qt::Key_F9);
    EXPECT_EQ(r.geracoes, 0);
    EXPECT_TRUE(linhas().isEmpty());

    d.type("txt_ref", QStringLiteral("05/2026"));
    // Starts as true so that the check below also fails if the preview never opens.
    bool aguardeSobPreview = true;
    ui.expectModal(QStringLiteral("frm_preview"), [&](QDialog* p) {
        aguardeSobPreview = relatorio_roteiro_teste::aguardeVisivel();
        ScreenDriver(p).click(QStringLiteral("cmd_sair"));
    });
    d.key("txt_ref", Qt::Key_F9);
    EXPECT_EQ(r.geracoes, 1);
    EXPECT_FALSE(r.botoesDuranteRun);
    EXPECT_TRUE(r.aguardeDuranteRun);
    EXPECT_FALSE(aguardeSobPreview);
    EXPECT_FALSE(relatorio_roteiro_teste::aguardeVisivel());
    // A single row: the earlier F9, stopped by the empty field, wrote none.
    EXPECT_EQ(linhas(), (QList<QPair<int, QString>>{{6, QStringLiteral("Ref:05/2026")}}));
    for (QPushButton* b : {r.cmd_imprimir, r.cmd_visualizar, r.cmd_sair}) EXPECT_TRUE(b->isEnabled());
    // The screen's own focus (the preview it comes back from took the activation): F9 acted as a
    // click on Visualizar, which keeps it as a click does.
    EXPECT_EQ(r.focusWidget(), r.cmd_visualizar);
}

// A printer the text choice refuses produces nothing and writes no audit row.
TEST_F(RunFlow, RefusedPrinterWritesNoAuditRow)
{
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    relatorio_roteiro_teste r;
    r.txt_ref->setText(QStringLiteral("05/2026"));
    ScreenDriver d(&r);
    recusaImpressora();
    d.click("cmd_visualizar");
    EXPECT_EQ(r.geracoes, 0);
    EXPECT_TRUE(linhas().isEmpty());
    for (QPushButton* b : {r.cmd_imprimir, r.cmd_visualizar, r.cmd_sair}) EXPECT_TRUE(b->isEnabled());
}

// The screen's first step may stop the run before its checks; its last step comes whatever
// stopped the run after that (the checks, the printer refused), told whether the checks passed,
// with the buttons still off after a report.
TEST_F(RunFlow, TheScreensFirstAndLastStepsFrameEveryRun)
{
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    relatorio_roteiro_teste r;
    r.texto = false;
    ScreenDriver d(&r);
    r.inicia = false;
    d.type("txt_ref", QStringLiteral("05/2026")).key(Qt::Key_F6);
    // Not even the closing step appears, since the run was never started.
    EXPECT_EQ(r.etapas, QStringList{QStringLiteral("inicia")});

    r.inicia = true;
    r.etapas.clear();
    ui.expectMessage(QStringLiteral("Informe a referência."));
    d.replace("txt_ref", QString()).key(Qt::Key_F6);
    // No " sem botões" here: the checks failed before the buttons were switched off.
    EXPECT_EQ(r.etapas, (QStringList{QStringLiteral("inicia"), QStringLiteral("encerra recusada")}));

    r.etapas.clear();
    d.type("txt_ref", QStringLiteral("05/2026")).key(Qt::Key_F6);
    EXPECT_EQ(r.etapas, (QStringList{QStringLiteral("inicia"), QStringLiteral("gera"), QStringLiteral("encerra conferida sem botões")}));

    r.texto = true;
    r.etapas.clear();
    recusaImpressora();
    d.key("txt_ref", Qt::Key_F9);
    // No "gera" between the two: the checks passed and the buttons went off, but the printer was
    // refused before the drawing.
    EXPECT_EQ(r.etapas, (QStringList{QStringLiteral("inicia"), QStringLiteral("encerra conferida sem botões")}));
    EXPECT_EQ(r.geracoes, 1);
}

// No wait box unless the screen names one; a print ends on Sair; a disabled button stays off.
TEST_F(RunFlow, PrintWithoutWaitBoxEndsOnSair)
{
    relatorio_roteiro_teste r;
    r.texto = false;
    r.txt_ref->setText(QStringLiteral("06/2026"));
    // Switched off before the run, to show that the run gives back each button's earlier state and
    // does not simply enable all three.
    r.cmd_visualizar->setEnabled(false);
    ScreenDriver d(&r);
    d.key("txt_ref", Qt::Key_F6);
    EXPECT_EQ(r.geracoes, 1);
    EXPECT_FALSE(r.aguardeDuranteRun);
    EXPECT_EQ(linhas(), (QList<QPair<int, QString>>{{7, QStringLiteral("Ref:06/2026")}}));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    EXPECT_FALSE(r.cmd_visualizar->isEnabled());
}

// An error in the middle of the run is told; the buttons come back on and the next run starts.
TEST_F(RunFlow, AnErrorInTheRunGivesTheButtonsBack)
{
    relatorio_roteiro_teste r;
    r.texto = false;
    r.falha = true;
    r.aguarde = QStringLiteral("Gerando Relatório!");
    r.txt_ref->setText(QStringLiteral("07/2026"));
    ScreenDriver d(&r);
    ui.expectMessage(QStringLiteral("impressora sem papel"));
    d.click("cmd_imprimir");
    EXPECT_EQ(r.geracoes, 1);
    // The wait box was asked for in this run, so the error path has to take it down as well.
    EXPECT_FALSE(relatorio_roteiro_teste::aguardeVisivel());
    for (QPushButton* b : {r.cmd_imprimir, r.cmd_visualizar, r.cmd_sair}) EXPECT_TRUE(b->isEnabled());
    r.falha = false;
    // No message is scripted for this click: the second run has to go through without one.
    d.click("cmd_imprimir");
    EXPECT_EQ(r.geracoes, 2);
}

}  // namespace
