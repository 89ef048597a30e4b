#pragma once
// Company 1 with two islands, the shortage and voucher suppliers in its options, three employees,
// the forecourt-ledger integrations, and readers of the rows a shortage or an expense writes.

#include "caixa_fixture.h"

#include "../devices/child_process.h"

#include "records/cConfiguracao.h"
#include "records/cConta.h"
#include "records/cFornecedor.h"
#include "records/cFuncionario.h"
#include "records/cIntegracaoCaixa.h"
#include "support/duas_estacoes.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace kvt::test {

// A child till held inside its save once a row of `gTabelaSegurada` is written there, until the
// other till has committed or waits for it.
inline const char* gTabelaSegurada = "";
inline bool gSegurada = false;
inline void seguraComLinha(bool emTransacao)
{
    static bool dentro = false;
    if (gSegurada || !emTransacao || dentro) return;
    dentro = true;
    const bool escrita = gConexao
                             ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(gTabelaSegurada) +
                                              QStringLiteral(" WHERE Empresa = 1"))
                             .toInt() > 0;
    dentro = false;
    if (!escrita) return;
    gSegurada = true;
    seguraAteOutroCaixa();
}
// Runs `grava` held by seguraComLinha until a row of `tabela` is written.
inline void gravaSegurado(const char* tabela, const std::function<void()>& grava)
{
    gTabelaSegurada = tabela;
    kvt::db::cConexao::setStatementProbe(seguraComLinha);
    grava();
    kvt::db::cConexao::setStatementProbe(nullptr);
    EXPECT_TRUE(gSegurada);
}

// A shortage of employee 12 in 14/06's shift 2 on island 1 typed from Novo on, as a second
// workstation types it; the focus is left in the amount.
inline void digitaFaltaDoTurno(ScreenDriver& d, const QString& valor)
{
    d.click(QStringLiteral("cmd_novo"));
    d.typeHere(QStringLiteral("14062024")).enter();
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2"));
    d.choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
    d.choose(QStringLiteral("cboTipoMovimento"), QStringLiteral("Falta de Caixa"));
    d.type(QStringLiteral("txt_funcionario"), QStringLiteral("12")).enter();
    d.typeHere(valor);
}

class FaltaCaixaTest : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        cConfiguracao c;
        ASSERT_TRUE(c.LocalizarCodigo(1));
        c.QuantidadeIlhas = 2;
        // Characters 10 to 13: the shortage supplier; 14 to 17: the staff-voucher supplier.
        c.OpcoesSistema = QStringLiteral("000000000  50  51   ");
        ASSERT_TRUE(c.Alterar(1));
        struct Func {
            int codigo;
            const char* nome;
            const char* situacao;
        };
        for (const Func& f : {Func{12, "ANA PAULA", "A"}, Func{13, "BRUNO", "A"}, Func{14, "CARLOS", "I"}}) {
            cFuncionario e;
            e.Empresa = 1;
            e.Codigo = f.codigo;
            e.Nome = QString::fromLatin1(f.nome);
            e.Situacao = QString::fromLatin1(f.situacao);
            e.Periodo = 1;
            ASSERT_TRUE(e.Incluir());
        }
        struct Forn {
            int codigo;
            const char* nome;
            const char* contabil;
            int conta;
        };
        for (const Forn& f : {Forn{50, "FALTAS DE CAIXA", "", 4}, Forn{51, "VALES DE FUNCIONARIOS", "", 2},
                              Forn{60, "COMPANHIA DE ENERGIA", "211010005", 7}, Forn{61, "PADARIA", "2110", 8}}) {
            cFornecedor p;
            p.Empresa = 1;
            p.Codigo = f.codigo;
            p.Nome = QString::fromLatin1(f.nome);
            p.ContaContabil = QString::fromLatin1(f.contabil);
            p.CodigoConta = f.conta;
            ASSERT_TRUE(p.Incluir());
        }
        for (auto [codigo, nome] : {std::pair{7, "ENERGIA ELETRICA"}, std::pair{8, "LANCHES"}, std::pair{9, "MATERIAL"}}) {
            cConta k;
            k.Codigo = codigo;
            k.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(k.Incluir());
        }
        integracao("FALTA DE CAIXA", "411010002", "111010001", 31);
        integracao("SOBRA DE CAIXA", "111010001", "311010002", 32);
        integracao("VALE DE FUNCIONARIO", "113010001", "111010001", 33);
        integracao("DESPESA CAIXA", "411010003", "111010001", 34);
    }
    static void integracao(const char* nome, const char* debito, const char* credito, int historico)
    {
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QString::fromLatin1(nome);
        i.NumeroContaDebito = QString::fromLatin1(debito);
        i.NumeroContaCredito = QString::fromLatin1(credito);
        i.CodigoLancamentoPadrao = historico;
        ASSERT_TRUE(i.Incluir());
    }
    // The rows joined by "|"; `tipos` has one letter per column: d a date (dd/MM), $ an amount,
    // any other the text.
    QStringList linhas(const QString& sql, const char* tipos)
    {
        QStringList out;
        const auto rs = db->AbreRecordset(sql);
        EXPECT_FALSE(rs.failed()) << rs.error().toStdString();
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int c = 0; tipos[c]; ++c) {
                const auto f = rs.at(r, c);
                if (f.isNull()) campos << QString();
                else if (tipos[c] == 'd') campos << f.toDate().toString(QStringLiteral("dd/MM"));
                else if (tipos[c] == '$') campos << f.toCurrency().toPlainString();
                else campos << f.toString();
            }
            out << campos.join(u'|');
        }
        return out;
    }
    // "date|period|employee|type|sequence|amount|island|island cash|ledger number|settlement".
    QStringList faltas()
    {
        return linhas(QStringLiteral("SELECT Data, Periodo, [Codigo do Funcionario], [Tipo de Movimento], Ordem, Valor,"
                                     " [Numero da Ilha], [Caixa da Pista], [Numero do Movimento do Caixa],"
                                     " [Numero do Registro da Baixa] FROM Movimento_Falta_Caixa WHERE Empresa = 1"
                                     " ORDER BY Data, Periodo, [Codigo do Funcionario], [Tipo de Movimento], Ordem"),
                      "dssss$ssss");
    }
    // "date|number|amount|document|history|complement|debit|credit|type|user|period|island|key|origin".
    QStringList pista()
    {
        return linhas(QStringLiteral(
            "SELECT Data, [Numero do Movimento], Valor, [Numero do Documento], [Codigo do Lancamento Padrao], Complemento,"
            " [Numero da Conta Debito], [Numero da Conta Credito], [Tipo do Movimento], [Codigo do Usuario], Periodo,"
            " [Numero da Ilha], [Dados Interno], Origem FROM MovimentoCaixaPista WHERE Empresa = 1"
            " ORDER BY Data, [Numero do Movimento]"),
            "ds$sssssssssss");
    }
    // "number|supplier|name|issue|amount|paid|document|account|complement|ledger number|origin".
    QStringList baixas()
    {
        return linhas(QStringLiteral(
            "SELECT Registro, Codigo_Fornecedor, Nome_Fornecedor, Data_Emissao, Valor, Valor_Pagamento, Numero_Documento,"
            " Codigo_Conta, Complemento, Numero_Movimento_Caixa, [Tipo de Baixa] FROM Baixa_Pagar WHERE Empresa = 1"
            " ORDER BY Registro"),
            "sssd$$sssss");
    }

    // The text of the screen's line edit of that name.
    static QString texto(const ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }

    // Two workstations at one row of 10,00 that a `Tela` of the island cash shows once `mostra` has
    // stored it there: the row (`linhas`, from `tabela`), its entry and its settlement. This one
    // changes the amount to 25,50 and the other to 70, each saving from `foco`.
    template <class Tela>
    DuasTelas DuasTelasDoCaixa(const char* tabela, std::function<QStringList()> linhas,
                               std::function<void(ScreenDriver&)> mostra, const char* caixaValor, const char* foco)
    {
        DuasTelas t;
        for (const char* nome : {tabela, "MovimentoCaixaPista", "Baixa_Pagar"})
            t.limpa.push_back(QStringLiteral("DELETE FROM ") + QString::fromLatin1(nome));
        t.tela = [] { return std::make_unique<Tela>(); };
        t.mostra = std::move(mostra);
        t.botaoAlterar = QStringLiteral("cmd_alterar");
        t.caixaValor = QString::fromLatin1(caixaValor);
        t.foco = QString::fromLatin1(foco);
        t.valorAqui = QStringLiteral("25,5");
        t.valorLa = QStringLiteral("70");
        t.valorMostrado = QStringLiteral("70,00");
        t.tabelas = {std::move(linhas), [this] { return pista(); }, [this] { return baixas(); }};
        return t;
    }

    // A change of the amount from 10 to 25 (`altera`, on the saved row a `Tela` shows) and then the
    // deletion of the row, each in a child killed at each statement: the row (`linhas`, its amount
    // in column `coluna`), its ledger entry and its settlement stay as they were or follow whole.
    template <class Tela>
    void AlteracaoEExclusaoMortas(const std::function<QStringList()>& linhas, int coluna,
                                  const std::function<void(ScreenDriver&)>& altera)
    {
        // 0: all three at 10; 1: all three at 25; -1 anything else.
        const auto valores = [&] {
            const auto l = linhas();
            const auto p = pista();
            const auto b = baixas();
            if (l.size() != 1 || p.size() != 1 || b.size() != 1) return -1;
            for (const char* v : {"10", "25"})
                if (l[0].section(u'|', coluna, coluna) == QLatin1String(v) && p[0].section(u'|', 2, 2) == QLatin1String(v) &&
                    b[0].section(u'|', 4, 4) == QLatin1String(v))
                    return QLatin1String(v) == QLatin1String("10") ? 0 : 1;
            return -1;
        };
        EXPECT_GT(GravacoesMortas<Tela>(altera, valores), 3);
        // 1: the three of them; 0: none; -1 anything else.
        const auto existe = [&] {
            const int n = linhas().size();
            return pista().size() == n && baixas().size() == n ? n : -1;
        };
        const auto exclui = [this](ScreenDriver&) {
            ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes);
        };
        EXPECT_GT(GravacoesMortas<Tela>(exclui, existe, 1, 0, Qt::Key_F4), 1);
    }

    // `tecla` (F11 by default) on a `Tela` made ready by `preenche`, in a forked child killed
    // after statement 1, 2, … of the transaction, until one gets to its end: after a killed one
    // `gravados` must answer `antes` (nothing written: 0), after the whole one `depois` (a single
    // entry: 1). Returns how many were killed.
    template <class Tela>
    int GravacoesMortas(const std::function<void(ScreenDriver&)>& preenche, const std::function<int()>& gravados,
                        int antes = 0, int depois = 1, Qt::Key tecla = Qt::Key_F11)
    {
        int mortes = 0;
        for (int comando = 1; comando < 40; ++comando) {
            SCOPED_TRACE("killed after statement " + std::to_string(comando));
            const auto fim = inChild([&] {
                auto con = db.another();
                gConexao = con.get();
                Tela tela;
                semPintura(tela);
                ScreenDriver d(&tela);
                preenche(d);
                gComandosAteMorte = comando;
                kvt::db::cConexao::setStatementProbe(morreNaTransacao);
                d.key(tecla);
                kvt::db::cConexao::setStatementProbe(nullptr);
                return ::testing::Test::HasFailure() ? 1 : 0;
            });
            const int n = gravados();
            if (!fim.killed) {
                EXPECT_EQ(fim.code, 0);
                EXPECT_EQ(n, depois);
                break;
            }
            EXPECT_EQ(n, antes);
            ++mortes;
        }
        return mortes;
    }
};

}  // namespace kvt::test
