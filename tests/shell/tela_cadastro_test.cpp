// The data-entry button protocol on a small screen of a test-only table: the states and the
// buttons they enable, the keys, the confirmations, the audit rows, and the messages shown only
// after the transaction has ended.

#include "records/registro.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/tela_cadastro.h"
#include "support/fixtures.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

#define KVT_COLUNAS_cTesteCadastro(X)  \
    X(Codigo,  Inteiro,  "Codigo",  1) \
    X(Nome,    Texto,    "Nome",    1)

class cTesteCadastro : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTesteCadastro, KVT_COLUNAS_cTesteCadastro)
};

KVT_TABELA(cTesteCadastro, "Teste_Cadastro", KVT_COLUNAS_cTesteCadastro, .chave = {"Codigo"}, .colunaNome = "Nome")

namespace {

using kvt::shell::TelaCadastro;
using kvt::shell::Verificacao;

class tela_teste : public TelaCadastro {
public:
    tela_teste() : TelaCadastro(QStringLiteral("tela_teste"))
    {
        txt_codigo = new QLineEdit(this);
        txt_codigo->setObjectName(QStringLiteral("txt_codigo"));
        txt_nome = new QLineEdit(this);
        txt_nome->setObjectName(QStringLiteral("txt_nome"));
        areaCampos()->addWidget(txt_codigo);
        areaCampos()->addWidget(txt_nome);
    }

    QLineEdit* txt_codigo;
    QLineEdit* txt_nome;
    cTesteCadastro registro;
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
    void HabilitaCampos(bool habilita, bool novo) override
    {
        txt_codigo->setEnabled(habilita && novo);
        txt_nome->setEnabled(habilita);
    }
    Verificacao VerificaCampos() override
    {
        if (txt_codigo->text().toInt() <= 0) return {QStringLiteral("Informe o código."), QStringLiteral("Atenção!"), txt_codigo};
        if (txt_nome->text().trimmed().isEmpty())
            return {QStringLiteral("Informe o nome."), QStringLiteral("Atenção!"), txt_nome};
        return Verificacao::ok();
    }
    bool GravaRegistro(bool novo) override
    {
        if (lancaAoGravar) throw std::runtime_error("falha do disco");
        registro.Codigo = txt_codigo->text().toInt();
        registro.Nome = txt_nome->text();
        return novo ? registro.Incluir() : registro.Alterar();
    }
    bool ExcluiRegistro() override { return registro.Excluir(); }
    bool LocalizaRegistro(Movimento m) override
    {
        switch (m) {
        case Movimento::Primeiro: return registro.LocalizarPrimeiro();
        case Movimento::Ultimo: return registro.LocalizarUltimo();
        case Movimento::Proximo: return registro.LocalizarProximo(registro.Codigo);
        case Movimento::Anterior: return registro.LocalizarAnterior(registro.Codigo);
        }
        return false;
    }
    QString DescricaoRegistro() const override
    {
        return QStringLiteral("Codigo: ") + txt_codigo->text() + QStringLiteral(" Nome: ") + txt_nome->text();
    }
};

class Cadastro : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        ResetaVariaveisGlobais();
        ASSERT_TRUE(kvt::records::atualizaEsquema(db.con(), {&cTesteCadastro::declaracao()}));
    }
    void TearDown() override { db->ExecutaSQL(QStringLiteral("DROP TABLE Teste_Cadastro")); }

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
        for (QPushButton* b : {t.cmd_novo, t.cmd_alterar, t.cmd_excluir, t.cmd_pesquisa, t.cmd_primeiro,
                               t.cmd_anterior, t.cmd_proximo, t.cmd_ultimo, t.cmd_ok, t.cmd_cancelar, t.cmd_sair})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    QList<int> operacoes()
    {
        QList<int> ops;
        auto rs = db->AbreRecordset(QStringLiteral("SELECT Operacao FROM Auditoria WHERE [Nome Interno do Programa] = ? ORDER BY Codigo"),
                                    {QStringLiteral("tela_teste")});
        for (; !rs.eof(); rs.moveNext()) ops << rs.field("Operacao").toInt();
        return ops;
    }
    QString observacaoUltima()
    {
        auto rs = db->AbreRecordset(QStringLiteral("SELECT Observacao FROM Auditoria WHERE Operacao = 10 ORDER BY Codigo DESC"));
        return rs.field("Observacao").toString();
    }
    int linhas() { return db->AbreRecordset(QStringLiteral("SELECT Codigo FROM Teste_Cadastro")).count(); }

    const QString navegandoVazio = QStringLiteral("10011111001");
    const QString navegando = QStringLiteral("11111111001");
    const QString digitando = QStringLiteral("00000000110");
};

TEST_F(Cadastro, StateTableOfTheButtons)
{
    tela_teste t;
    t.Form_Load();
    EXPECT_EQ(botoes(t), navegandoVazio);
    EXPECT_FALSE(t.txt_nome->isEnabled());

    struct Passo {
        const char* acao;
        std::function<void()> faz;
        TelaCadastro::Estado estado;
        QString botoes;
    };
    const std::vector<Passo> passos = {
        {"Novo", [&] { t.cmd_novo_Click(); }, TelaCadastro::Estado::Incluindo, digitando},
        {"Cancelar", [&] { t.cmd_cancelar_Click(); }, TelaCadastro::Estado::Navegando, navegandoVazio},
        {"F2", [&] { t.Form_KeyDown(Qt::Key_F2); }, TelaCadastro::Estado::Incluindo, digitando},
        {"type and F11",
         [&] { t.txt_codigo->setText("1"); t.txt_nome->setText("ANA"); t.Form_KeyDown(Qt::Key_F11); },
         TelaCadastro::Estado::Navegando, navegando},
        {"F3", [&] { t.Form_KeyDown(Qt::Key_F3); }, TelaCadastro::Estado::Alterando, digitando},
        {"F12", [&] { t.Form_KeyDown(Qt::Key_F12); }, TelaCadastro::Estado::Navegando, navegando},
        {"Alterar", [&] { t.cmd_alterar_Click(); }, TelaCadastro::Estado::Alterando, digitando},
        {"F2 ignored while altering", [&] { t.Form_KeyDown(Qt::Key_F2); }, TelaCadastro::Estado::Alterando, digitando},
        {"Ok", [&] { t.txt_nome->setText("ANA MARIA"); t.cmd_ok_Click(); }, TelaCadastro::Estado::Navegando, navegando},
        {"F11 ignored while browsing", [&] { t.Form_KeyDown(Qt::Key_F11); }, TelaCadastro::Estado::Navegando, navegando},
    };
    for (const Passo& p : passos) {
        p.faz();
        EXPECT_EQ(t.estado(), p.estado) << p.acao;
        EXPECT_EQ(botoes(t), p.botoes) << p.acao;
    }
    EXPECT_FALSE(t.txt_codigo->isEnabled());
    EXPECT_EQ(linhas(), 1);
    cTesteCadastro r;
    ASSERT_TRUE(r.LocalizarCodigo(1));
    EXPECT_EQ(r.Nome, QStringLiteral("ANA MARIA"));
    EXPECT_EQ(operacoes(), (QList<int>{1, 2, 9, 2, 10, 3, 9, 3, 10}));
    EXPECT_EQ(observacaoUltima(), QStringLiteral("De:Codigo: 1 Nome: ANA Para:Codigo: 1 Nome: ANA MARIA"));
}

TEST_F(Cadastro, FieldsEnabledForNewAndForAltering)
{
    insere(5, "JOSE");
    tela_teste t;
    t.Form_Load();
    EXPECT_EQ(t.txt_nome->text(), QStringLiteral("JOSE"));
    t.cmd_novo_Click();
    EXPECT_TRUE(t.txt_codigo->isEnabled());
    EXPECT_TRUE(t.txt_nome->text().isEmpty());
    t.cmd_cancelar_Click();
    EXPECT_EQ(t.txt_nome->text(), QStringLiteral("JOSE"));   // the shown record comes back
    t.cmd_alterar_Click();
    EXPECT_FALSE(t.txt_codigo->isEnabled());   // the key is not typed over
    EXPECT_TRUE(t.txt_nome->isEnabled());
}

TEST_F(Cadastro, CheckMessageKeepsTheTypedRecord)
{
    tela_teste t;
    t.Form_Load();
    t.cmd_novo_Click();
    t.txt_codigo->setText("3");
    ui.expectMessage(QStringLiteral("Informe o nome."));
    t.cmd_ok_Click();
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    EXPECT_EQ(t.txt_codigo->text(), QStringLiteral("3"));
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(operacoes(), (QList<int>{1, 2}));
}

TEST_F(Cadastro, RefusedSaveIsToldAfterTheRollbackAndNothingTypedIsLost)
{
    insere(1, "ANA");
    tela_teste t;
    t.Form_Load();
    t.cmd_novo_Click();
    t.txt_codigo->setText("1");
    t.txt_nome->setText("OUTRA ANA");
    // The scripted ui fails the test if this message came while the transaction was open.
    ui.expectMessage(QStringLiteral("Não foi possível incluir este registro!"));
    t.cmd_ok_Click();
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Verificação!"));
    EXPECT_FALSE(db->emTransacao());
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    EXPECT_EQ(t.txt_nome->text(), QStringLiteral("OUTRA ANA"));
    EXPECT_EQ(linhas(), 1);
}

TEST_F(Cadastro, AnErrorWhileSavingRollsBackAndShowsItsText)
{
    tela_teste t;
    t.Form_Load();
    t.cmd_novo_Click();
    t.txt_codigo->setText("2");
    t.txt_nome->setText("BIA");
    t.lancaAoGravar = true;
    ui.expectMessage(QStringLiteral("falha do disco"));
    t.cmd_ok_Click();
    EXPECT_FALSE(db->emTransacao());
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    EXPECT_EQ(linhas(), 0);
}

TEST_F(Cadastro, DeletionAsksFirstAndShowsTheLastRecordLeft)
{
    insere(1, "ANA");
    insere(2, "BIA");
    tela_teste t;
    t.Form_Load();
    EXPECT_EQ(t.txt_codigo->text(), QStringLiteral("2"));

    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbNo);
    t.Form_KeyDown(Qt::Key_F4);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Exclusão de Registro!"));
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2);
    EXPECT_EQ(linhas(), 2);

    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes);
    t.cmd_excluir_Click();
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(t.txt_codigo->text(), QStringLiteral("1"));
    EXPECT_EQ(botoes(t), navegando);

    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes);
    t.cmd_excluir_Click();
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(t.txt_codigo->text().isEmpty());
    EXPECT_EQ(botoes(t), navegandoVazio);
    EXPECT_EQ(operacoes(), (QList<int>{1, 4, 4, 10, 4, 10}));
    EXPECT_EQ(observacaoUltima(), QStringLiteral("Exclusão: Codigo: 1 Nome: ANA"));
}

TEST_F(Cadastro, MovesWalkTheTableAndWriteTheirCodes)
{
    insere(1, "ANA");
    insere(2, "BIA");
    insere(3, "CAIO");
    tela_teste t;
    t.Form_Load();
    const struct { int tecla; const char* codigo; } passos[] = {
        {Qt::Key_F7, "1"}, {Qt::Key_F9, "2"}, {Qt::Key_F9, "3"}, {Qt::Key_F9, "3"},
        {Qt::Key_F8, "2"}, {Qt::Key_F10, "3"}, {Qt::Key_F8, "2"}, {Qt::Key_F8, "1"}, {Qt::Key_F8, "1"},
    };
    for (const auto& p : passos) {
        t.Form_KeyDown(p.tecla);
        EXPECT_EQ(t.txt_codigo->text(), QString::fromLatin1(p.codigo)) << p.tecla;
    }
    EXPECT_EQ(operacoes(), (QList<int>{1, 12, 14, 14, 14, 13, 15, 13, 13, 13}));
    // A function key with Shift, Ctrl or Alt is not the protocol's.
    t.Form_KeyDown((Qt::Key_F10 | Qt::ShiftModifier).toCombined());
    EXPECT_EQ(t.txt_codigo->text(), QStringLiteral("1"));
}

TEST_F(Cadastro, SairWritesTheClosingRowOnce)
{
    tela_teste t;
    t.Form_Load();
    t.cmd_sair_Click();
    t.close();
    EXPECT_EQ(operacoes(), (QList<int>{1, 11}));
}

class tela_relatorio_teste : public kvt::shell::TelaRelatorio {
public:
    tela_relatorio_teste() : TelaRelatorio(QStringLiteral("tela_teste")) {}
    int impressos = 0;
    int visualizados = 0;
    bool recusa = false;

protected:
    bool Imprimir() override { ++impressos; return !recusa; }
    bool Visualizar() override { ++visualizados; return !recusa; }
};

TEST_F(Cadastro, ReportKeysPrintAndPreview)
{
    tela_relatorio_teste r;
    r.Form_Load();
    r.Form_KeyDown(Qt::Key_F6);
    r.Form_KeyDown(Qt::Key_F9);
    r.Form_KeyDown(Qt::Key_F5);
    EXPECT_EQ(r.impressos, 1);
    EXPECT_EQ(r.visualizados, 1);
    r.recusa = true;
    r.cmd_visualizar_Click();
    r.cmd_sair_Click();
    EXPECT_EQ(operacoes(), (QList<int>{1, 7, 6, 11}));
}

}  // namespace
