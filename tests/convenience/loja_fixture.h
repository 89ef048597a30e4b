#pragma once
// A shop till ready to sell: company 1 with the till's printer registered for this computer
// (printer 3 on island 2: origin CON03), the settings file of a shop workstation, the shop's
// release window, an employee with a hashed till password, two shop products with their tax rate.

#include "convenience/venda_conveniencia.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/timer.h"
#include "records/cAliquota.h"
#include "records/cCliente.h"
#include "records/cConfiguracao.h"
#include "records/cEcf.h"
#include "records/cEmpresa.h"
#include "records/cEstoque.h"
#include "records/cFuncionario.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cLiberacaoDigitacao.h"
#include "receivables/lancamentos_receber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cProduto.h"
#include "records/cSubEstoque.h"
#include "records/cUsuario.h"
#include "shell/kvt_senha.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include <optional>
#include "support/screen_driver.h"

#include <QDialog>
#include <QTableWidget>
#include <memory>

namespace kvt::test {

// The clerk's answer to the justification dialog: the text typed and "&Ok" (empty: "&Sair").
inline void respondeJustificativa(ScriptedUi& ui, const QString& texto)
{
    ui.expectModal(QStringLiteral("MovimentoJustificativa"), [texto](QDialog* dialogo) {
        ScreenDriver dd(dialogo);
        if (texto.isEmpty()) {
            dd.click("cmd_sair");
            return;
        }
        dd.type("txtJustificativa", texto).enter();
        dd.click("cmd_ok");
    });
}

// The clerk's answer to the shop's item dialog: the row's Situação cell typed "X", then "&Ok";
// row -1 leaves it with "&Sair".
inline void respondeItem(ScriptedUi& ui, int linha)
{
    ui.expectModal(QStringLiteral("CancelamentoItemConveniencia"), [linha](QDialog* dialogo) {
        ScreenDriver dd(dialogo);
        if (linha < 0) {
            dd.click("cmd_sair");
            return;
        }
        dd.get<QTableWidget>("fgd_composicao_caixa")->setCurrentCell(linha, 6);
        dd.focus("fgd_composicao_caixa").typeHere("X").enter();
        dd.click("cmd_ok");
    });
}

class LojaTest : public KvtDbTest {
protected:
    bool programaEncerrado = false;
    std::optional<kvt::test::RecusaDoBanco> recusa_;   // the table whose statements are refused

    void SetUp() override
    {
        kvt::shell::setEncerramento([this] { programaEncerrado = true; });
        // The 10 ms status line ticks only when a test fires it, so what a screen shows is fixed.
        kvt::Timer::setRealTicks(false);
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
        gUsuario = 1;
        gNomeUsuario = QStringLiteral("DESENVOLVIMENTO");
        gNivelAcessoUsuario = 1;
        gDataDef = QDate(2024, 6, 15);
        ini("Tipo de Venda", "CONVENIENCIA");
        ini("Nome da Empresa", gNomeEmpresa);
        ini("Serie ECF", "BE0001");
        kvt::paths::makeFolder(QStringLiteral("C:\\VB5\\KVT\\DATA\\"));

        cEmpresa e;
        e.Codigo = 1;
        e.Nome = gNomeEmpresa;
        e.Incluir();
        ecf(3, 2, "127.0.0.1");
        janela(3, QDate(2024, 6, 15), "1", "2");
        cUsuario u;
        u.Codigo = 4;
        u.Nome = QStringLiteral("OPERACAO");
        u.Situacao = QStringLiteral("A");
        u.NivelAcesso = 4;
        u.Incluir();
        funcionario(7, "JOAO BATISTA MOREIRA", "1234");
        funcionario(9, "PAULO ROBERTO DIAS", "4321", "I");
        produto(101, "REFRIGERANTE LATA", "UN", 1);
        produto(102, "SALGADINHO", "PC", 2);
        aliquota(1, "FF");
        aliquota(2, "T1");
        integracao("VENDA DE LUBRIFICANTES", "1.1.01", "3.1.02", 12);
        integracao("NOTA ABASTECIMENTO", "1.1.05", "1.1.01", 15);
    }
    void TearDown() override
    {
        // The database outlives the test on PostgreSQL: its refusal goes with the test.
        retiraRecusa();
        kvt::shell::reiniciaEncerramento();
        kvt::Timer::setRealTicks(true);
    }

    void ini(const QString& chave, const QString& valor, const QString& secao = QStringLiteral("CUPOM FISCAL"))
    {
        kvt::profile::write(secao, chave, valor, gArquivoIni);
    }
    static void ecf(int numero, int ilha, const char* ip)
    {
        cEcf e;
        e.Empresa = 1;
        e.NumeroEcf = numero;
        e.NumeroIlha = ilha;
        e.EnderecoIP = QString::fromLatin1(ip);
        e.Serie = QStringLiteral("BE0001");
        e.Incluir();
    }
    static void janela(int tipo, const QDate& data, const char* pi, const char* pf)
    {
        cLiberacaoDigitacao l;
        l.Empresa = 1;
        l.TipoMovimento = tipo;
        l.DataInicial = l.DataFinal = data;
        l.PeriodoInicial = QString::fromLatin1(pi);
        l.PeriodoFinal = QString::fromLatin1(pf);
        l.Incluir();
    }
    static void funcionario(int codigo, const char* nome, const char* senha, const char* situacao = "A")
    {
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = codigo;
        f.Nome = QString::fromLatin1(nome);
        f.Situacao = QString::fromLatin1(situacao);
        f.Periodo = 1;
        f.CodigoUsuario = 4;
        f.SenhaPonto = kvt::test::passwordHash(QString::fromLatin1(senha));
        f.Incluir();
    }
    static void produto(int codigo, const char* nome, const char* unidade, int aliquota)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromLatin1(nome);
        p.Unidade = QString::fromLatin1(unidade);
        p.CodigoGrupo = 1;
        p.CodigoAliquota = aliquota;
        p.ExclusivoLoja = true;
        p.PrecoVenda = 5;
        p.Incluir();
    }
    static void integracao(const char* nome, const char* debito, const char* credito, int padrao)
    {
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QString::fromLatin1(nome);
        i.NumeroContaDebito = QString::fromLatin1(debito);
        i.NumeroContaCredito = QString::fromLatin1(credito);
        i.CodigoLancamentoPadrao = padrao;
        i.Incluir();
    }
    static void aliquota(int codigo, const char* fiscal)
    {
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = codigo;
        a.CodigoFiscal = QString::fromLatin1(fiscal);
        a.Incluir();
    }
    // One shop line of the till CON03 on island 2.
    static cMovimentoVendaConveniencia linha(int numero, int ordem, kvt::Currency total,
                                             const QDate& data = QDate(2024, 6, 15), int produto = 101)
    {
        cMovimentoVendaConveniencia l;
        l.Empresa = 1;
        l.NumeroCupom = numero;
        l.Data = l.DataCupom = data;
        l.Ordem = ordem;
        l.Hora = QTime(9, 30, 0);
        l.Periodo = QStringLiteral("1");
        l.TipoMovimento = QStringLiteral("4");
        l.CodigoProduto = produto;
        l.Quantidade = 1;
        l.ValorUnitario = total;
        l.ValorTotal = total;
        l.Operador = 7;
        l.CodigoAliquota = produto == 101 ? 1 : 2;
        l.CodigoGrupo = 1;
        l.OrigemVenda = QStringLiteral("CON03");
        l.Ilha = 2;
        return l;
    }
    static void grava(cMovimentoVendaConveniencia l) { ASSERT_TRUE(l.Incluir()); }

    // The product's stock (price and quantity) and a sub-stock 2 of `sub`.
    static void estoque(int produto, const char* preco, const char* quantidade, int sub = 2)
    {
        cEstoque e;
        e.Empresa = 1;
        e.CodigoProduto = produto;
        e.PrecoVenda = kvt::Currency::parse(preco).value();
        e.Quantidade = kvt::Currency::parse(quantidade).value();
        e.Incluir();
        cSubEstoque s;
        s.Empresa = 1;
        s.CodigoProduto = produto;
        s.CodigoTipoSubEstoque = 2;
        s.Quantidade = kvt::Currency(sub);
        s.Incluir();
    }
    static std::unique_ptr<kvt::convenience::TelaVendaConveniencia> abre(
        kvt::convenience::TipoLoja tela = kvt::convenience::TipoLoja::Venda2)
    {
        auto t = std::make_unique<kvt::convenience::TelaVendaConveniencia>(tela);
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        return t;
    }
public:
    // The operator's login at the till (also run by a till started as a program of its own).
    static void entra(ScreenDriver& d, const QString& codigo = QStringLiteral("7"), const QString& senha = QStringLiteral("1234"))
    {
        d.type("txt_funcionario_ponto", codigo).enter();
        d.type("txt_senha_ponto", senha).enter();
    }

protected:
    // Inserts (or another statement) into the table are refused by the database from now on.
    void recusaInclusoes(const QString& tabela, const QString& comando = QStringLiteral("INSERT"))
    {
        recusa_.reset();
        recusa_.emplace(db.con(), tabela, comando);
    }
    // The database takes the statements of recusaInclusoes again.
    void retiraRecusa() { recusa_.reset(); }
    // The open note chosen by `onde` settled by the receivables, for what it charged.
    static void baixaNota(const QString& onde)
    {
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT [Codigo do Cliente], [Data do Abastecimento], [Numero da Nota],"
                                                               " Ordem, [Codigo do Produto2], Periodo FROM Movimento_Nota_Abastecimento"
                                                               " WHERE ") + onde);
        ASSERT_EQ(rs.count(), 1) << onde.toStdString();
        cMovimentoNotaAbastecimento nota;
        ASSERT_TRUE(nota.LocalizarCodigo(1, rs.at(0, 0).toInt(), rs.at(0, 1).toDate(), rs.at(0, 2).toInt(), rs.at(0, 3).toInt(),
                                         rs.at(0, 4).toInt(), rs.at(0, 5).toString()));
        kvt::receivables::Avisos avisos;
        cBaixaNotaAbastecimento baixa;
        ASSERT_EQ(kvt::receivables::BaixaNota(kvt::receivables::ChaveDe(nota), QDate(2024, 6, 16), nota.ValorTotal,
                                              QStringLiteral("CLIENTE"), baixa, avisos),
                  kvt::receivables::Resultado::Feito);
    }
    // The clerk in the order-cancellation screen: the row's Situação cell typed "X", the
    // justification typed, and "&Sair".
    void cancelaNoPedido(int linha, const QString& justificativa)
    {
        ui.expectModal(QStringLiteral("cancelamento_venda_conveniencia"), [this, linha, justificativa](QDialog* tela) {
            ScreenDriver dd(tela);
            justifica(justificativa);
            dd.click(QStringLiteral("fgd_composicao_caixa"), linha, 9).typeHere(QStringLiteral("X")).enter();
            dd.click("cmd_sair");
        });
    }
    // The clerk's answer to the item dialog: the row's Situação cell typed "X", then "&Ok"; row -1
    // leaves it with "&Sair".
    void marcaItem(int linha) { respondeItem(ui, linha); }
    // ... and to the justification dialog: the text typed and "&Ok" (empty: "&Sair").
    void justifica(const QString& texto) { respondeJustificativa(ui, texto); }
    // The screen closed through its exit question.
    void sai(ScreenDriver& d, kvt::convenience::TelaVendaConveniencia& t)
    {
        ui.expectMessage(t.pol().perguntaSair, kvt::ui::vbYes);
        d.close();
    }
};

inline constexpr const char* kLata = "7891000100103";    // product 101 at 10,00
inline constexpr const char* kSalgado = "7891000100202"; // product 102 at 5,50

// A till with two products read by barcode and a customer: the base of the sale tests.
class LojaVendaTest : public LojaTest {
protected:
    void SetUp() override
    {
        LojaTest::SetUp();
        estoque(101, "10.0000", "50", 50);
        estoque(102, "5.5000", "50", 50);
        db->ExecutaSQL("UPDATE Produto SET [Codigo de Barra] = ? WHERE Codigo = 101", {kLata});
        db->ExecutaSQL("UPDATE Produto SET [Codigo de Barra] = ? WHERE Codigo = 102", {kSalgado});
        funcionario(8, "MARIA APARECIDA LIMA", "5678");
        cliente(30, "TRANSPORTADORA BOM FRETE LTDA");
    }
    static void cliente(int codigo, const char* nome, bool inativo = false)
    {
        cCliente c;
        c.Codigo = codigo;
        c.RazaoSocial = QString::fromLatin1(nome);
        c.Inativo = inativo;
        ASSERT_TRUE(c.Incluir());
    }
    // A barcode read: recorded at once, without the print question.
    static void le(ScreenDriver& d, const QString& codigo) { d.replace("txt_produto", codigo).tab(); }
    // F10 in the code box: the closing step.
    static void fecha(ScreenDriver& d) { d.key("txt_produto", Qt::Key_F10); }
    // F8; the screen is active again once its dialogs are closed, as the window manager makes it.
    static void f8(ScreenDriver& d)
    {
        d.key("txt_produto", Qt::Key_F8);
        d.form()->activateWindow();
        ScreenDriver::settle();
    }
    QString texto(const char* sql, const kvt::db::Params& p = {}) { return db->ExecutaEscalar(sql, p).toString(); }
    kvt::Currency valor(const char* sql, const kvt::db::Params& p = {}) { return db->ExecutaEscalar(sql, p).toCurrency(); }
    int conta(const char* sql, const kvt::db::Params& p = {}) { return db->ExecutaEscalar(sql, p).toInt(); }
    // What the postings hold: stock and sub-stock of both products, the shift entry, the product-sale records.
    QString postado()
    {
        return texto("SELECT COALESCE(SUM(Quantidade), 0) FROM Estoque") + '/' +
               texto("SELECT COALESCE(SUM(Quantidade), 0) FROM SubEstoque") + '/' +
               texto("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista") + '/' +
               texto("SELECT COUNT(*) FROM Movimento_Lubrificante") + '/' +
               texto("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Lubrificante");
    }
};

// The sale till of LojaVendaTest for a company that gives the stock, the shift's entry and the
// product sale back on a cancellation.
class LojaDevolveEstoqueTest : public LojaVendaTest {
protected:
    void SetUp() override
    {
        LojaVendaTest::SetUp();
        cConfiguracao c;
        c.Empresa = 1;
        c.AtualizaEstoque = true;
        ASSERT_TRUE(c.Incluir());
    }
};

}  // namespace kvt::test
