// The books' reconciliation proven: one station's books made by the program's own postings, a
// source of every kind and every kind posted from totals, reconcile; each then broken one way by
// SQL (inside a transaction taken back afterwards) is told by name.

#include "cash/lancamento_composicao.h"
#include "cash/movimento_despesa_caixa.h"
#include "cash/movimento_falta_caixa.h"
#include "cheques/baixa_cheque.h"
#include "cheques/lancamento_cheque.h"
#include "cheques/telas_cheques.h"
#include "payables/lancamentos_pagar.h"
#include "platform/db/conexao.h"
#include "pos/fechamento_caixa.h"
#include "pos_services/lancamentos_venda.h"
#include "pumps/movimento_afericao.h"
#include "pumps/telas_bombas.h"
#include "receivables/lancamento_cartao.h"
#include "receivables/lancamentos_receber.h"
#include "receivables/movimento_duplicata_receber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cBomba.h"
#include "records/cCartaoCredito.h"
#include "records/cCliente.h"
#include "records/cCombustivel.h"
#include "records/cComposicaoCaixa.h"
#include "records/cConfiguracao.h"
#include "records/cConta.h"
#include "records/cContasPagar.h"
#include "records/cDuplicataReceber.h"
#include "records/cEstoque.h"
#include "records/cFornecedor.h"
#include "records/cFuncionario.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cLancamentoFinanceiro.h"
#include "records/cLocalCobranca.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "records/cSituacaoBico.h"
#include "records/cSubEstoque.h"
#include "records/cTipoSubEstoque.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/lancamento_oleo.h"
#include "support/fixtures.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

using kvt::Currency;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Takes a number with a decimal point, not the comma that is typed on the screens. The parsed
// result is dereferenced without a check, so the argument must be a literal that parses.
Currency M(const char* v) { return *Currency::parse(QString::fromLatin1(v)); }

// Postings fall on two days so that the closings of one do not mix with those of the other. The
// screens are typed with these dates as digits and the expected messages quote them as text, so
// changing a constant means changing those strings as well.
const QDate kOntem(2024, 6, 14);
const QDate kHoje(2024, 6, 15);

// SetUp makes a complete set of books from nothing: first the registers, then the postings that
// refer to them. The amounts and numbers chosen in the helpers reappear in the words expected of
// the breaks, so the helpers and the table of breaks have to be changed together.
class Livros : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        // The globals are reset before they are assigned; done later, the reset would wipe the
        // company, the user and the date that the postings read.
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
        gUsuario = 3;
        gNomeUsuario = QStringLiteral("GERENTE");
        gNivelAcessoUsuario = 3;
        gDataDef = kHoje;
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        gDiretorioAplicativo = QStringLiteral("\\Varneto.Net\\Kvt\\");
        root.write(gArquivoIni, "[CUPOM FISCAL]\r\nTipo de Venda=CUPOM FISCAL\r\nECF Instalada=SIM\r\n"
                                "[LOCAL]\r\nDiretorio Aplicativo=\\Varneto.Net\\\r\n");
        root.write(QStringLiteral("C:\\Varneto.Net\\Kvt\\leia-me.txt"), QByteArray());
        root.write(QStringLiteral("C:\\VB5\\KVT\\DATA\\leia-me.txt"), QByteArray());
        // The registry of screens is shared by the whole process. It is emptied before the pump
        // and cheque screens are registered, and emptied again in TearDown, so that registrations
        // do not pile up from test to test.
        kvt::shell::esvaziaRegistroTelas();
        kvt::pumps::registraTelasBombas();
        kvt::cheques::registraTelasCheques();
        // The postings look up employees, suppliers, nozzles and accounts, so the registers must
        // be complete before the first one is made.
        cadastros();
        montaLivros();
    }
    void TearDown() override { kvt::shell::esvaziaRegistroTelas(); }

    // The name is read as UTF-8 because several integrations carry accents, such as "AFERIÇÃO";
    // read as Latin-1 it would be stored as other characters. The account numbers are plain
    // digits, so Latin-1 is enough for them.
    static void integracao(const char* nome, const char* debito, const char* credito, int historico)
    {
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QString::fromUtf8(nome);
        i.NumeroContaDebito = QString::fromLatin1(debito);
        i.NumeroContaCredito = QString::fromLatin1(credito);
        i.CodigoLancamentoPadrao = historico;
        ASSERT_TRUE(i.Incluir());
    }

    // A station of three shifts, two islands and three nozzles (1 and 2 gasoline, 3 diesel), its
    // staff, suppliers, a credit customer, a card brand, an oil in stock, and the integration of
    // every posting.
    void cadastros()
    {
        // In the options string nine zeros fill positions 1 to 9, "  50" fills 10 to 13 and "  51"
        // fills 14 to 17. The positions are fixed, so an added or lost blank shifts the codes. 50
        // and 51 must be suppliers that exist, and they are inserted below.
        cConfiguracao c;
        c.Empresa = 1;
        c.QuantidadePeriodos = 3;
        c.QuantidadeIlhas = 2;
        c.QuantidadeBicos = 3;
        // Characters 10 to 13: the shortage supplier; 14 to 17: the staff-voucher supplier.
        c.OpcoesSistema = QStringLiteral("000000000  50  51   ");
        ASSERT_TRUE(c.Incluir());
        // Employee 7 is the seller of the oil, the operator of the coupons and the employee of the
        // composition; employee 12 is the one with the shortage.
        for (auto [codigo, nome] : {std::pair{7, "CARLOS FRENTISTA"}, std::pair{12, "ANA PAULA"}}) {
            cFuncionario f;
            f.Empresa = 1;
            f.Codigo = codigo;
            f.Nome = QString::fromLatin1(nome);
            f.Situacao = QStringLiteral("A");
            f.Periodo = 1;
            ASSERT_TRUE(f.Incluir());
        }
        for (auto [codigo, nome] : {std::pair{7, "ENERGIA ELETRICA"}, std::pair{8, "LANCHES"}}) {
            cConta k;
            k.Codigo = codigo;
            k.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(k.Incluir());
        }
        struct Forn {
            int codigo;
            const char* nome;
            const char* contabil;
            int conta;
        };
        // The last number is the account inserted just above: 8 for the two suppliers named in the
        // options, 7 for the energy company. The energy company is picked by this exact name on
        // the expense screen and by code 60 for the payables.
        for (const Forn& f : {Forn{50, "FALTAS DE CAIXA", "", 8}, Forn{51, "VALES DE FUNCIONARIOS", "", 8},
                              Forn{60, "COMPANHIA DE ENERGIA", "211010005", 7}}) {
            cFornecedor p;
            p.Empresa = 1;
            p.Codigo = f.codigo;
            p.Nome = QString::fromLatin1(f.nome);
            p.ContaContabil = QString::fromLatin1(f.contabil);
            p.CodigoConta = f.conta;
            ASSERT_TRUE(p.Incluir());
        }
        cLocalCobranca l;
        l.Codigo = 1;
        l.Nome = QStringLiteral("BANCO DO BRASIL");
        ASSERT_TRUE(l.Incluir());
        cLancamentoFinanceiro lf;
        lf.Codigo = 9;
        lf.Nome = QStringLiteral("BAIXA DE CONTAS A PAGAR");
        lf.NumeroContaDebito = QStringLiteral("221050003");
        lf.NumeroContaCredito = QStringLiteral("111010001");
        lf.CodigoHistorico = 29;
        ASSERT_TRUE(lf.Incluir());
        // The notes, the bill and its payment belong to this customer. The bill screen chooses it
        // by its name, so that text has to stay the same here and in notas().
        cCliente cli;
        cli.Codigo = 500;
        cli.Empresa = 1;
        cli.RazaoSocial = QStringLiteral("TRANSPORTADORA RIO SUL LTDA");
        cli.TipoCliente = 1;
        cli.ControlaLimite = true;
        ASSERT_TRUE(cli.Incluir());
        // Thirty days from 14/06/2024 is 14/07/2024, the due date that cartao() passes as text.
        // Code 1 is the 01 in the key CAR01 that the checks look for.
        cCartaoCredito cartao;
        cartao.Codigo = 1;
        cartao.Nome = QStringLiteral("VISA");
        cartao.DiasVencimento = 30;
        ASSERT_TRUE(cartao.Incluir());
        cParametro p;
        p.Empresa = 1;
        p.Nome = QStringLiteral("Baixar Notas Abast. Pelo Financeiro");
        p.ValorLogico = false;
        ASSERT_TRUE(p.Incluir());
        for (auto [codigo, nome] : {std::pair{1, "DEPOSITO"}, std::pair{2, "PISTA"}}) {
            cTipoSubEstoque t;
            t.Codigo = codigo;
            t.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(t.Incluir());
        }
        // Group 4 of the gasoline is repeated by the coupon lines and product 20 by the nozzles,
        // so the three have to agree. Product 10 is the oil sold over the counter.
        for (auto [codigo, nome, grupo] : {std::tuple{10, "OLEO MOTOR 1L", 2}, std::tuple{20, "GASOLINA COMUM", 4}}) {
            cProduto r;
            r.Codigo = codigo;
            r.Nome = QString::fromLatin1(nome);
            r.CodigoGrupo = grupo;
            r.PrecoCusto = M("12");
            r.PrecoVenda = M("20");
            r.ExclusivoPosto = true;
            ASSERT_TRUE(r.Incluir());
            cEstoque e;
            e.Empresa = 1;
            e.CodigoProduto = codigo;
            e.Quantidade = Currency(50);
            e.PrecoVenda = r.PrecoVenda;
            e.GrupoProduto = grupo;
            ASSERT_TRUE(e.Incluir());
            // The two partial stocks add up to the 50 of the main stock: 40 in the store and 10 on
            // the forecourt. The oil is sold from the second one, which covers the two litres.
            for (int sub : {1, 2}) {
                cSubEstoque s;
                s.Empresa = 1;
                s.CodigoProduto = codigo;
                s.CodigoTipoSubEstoque = sub;
                s.Quantidade = Currency(sub == 1 ? 40 : 10);
                ASSERT_TRUE(s.Incluir());
            }
        }
        // The blank after the letter is part of the two-character code. The nozzles below must
        // carry the same text, or they would belong to no registered fuel.
        for (auto [codigo, nome] : {std::pair{"G ", "GASOLINA COMUM"}, std::pair{"D ", "OLEO DIESEL"}}) {
            cCombustivel f;
            f.Empresa = 1;
            f.Codigo = QString::fromLatin1(codigo);
            f.Nome = QString::fromLatin1(nome);
            f.Quantidade = Currency(10000);
            ASSERT_TRUE(f.Incluir());
        }
        // The last value is the totalizer, and no earlier reading is stored, so the first reading
        // sells the full 10, 20 and 5 litres. Nozzles 1 and 2 share tank 1 at 5,899 a litre;
        // nozzle 3 draws diesel from tank 2 at 6,199.
        for (auto [codigo, tipo, encerrante] : {std::tuple{1, "G ", "10"}, std::tuple{2, "G ", "20"}, std::tuple{3, "D ", "5"}}) {
            cBomba b;
            b.Empresa = 1;
            b.Codigo = codigo;
            b.NumeroIlha = 1;
            b.TipoCombustivel = QString::fromLatin1(tipo);
            b.NumeroTanque = codigo == 3 ? 2 : 1;
            b.PrecoVenda = M(codigo == 3 ? "6.199" : "5.899");
            b.PrecoCusto = M("4.9");
            b.CodigoProduto = 20;
            ASSERT_TRUE(b.Incluir());
            // The totalizer the automation read last.
            cSituacaoBico s;
            s.Empresa = 1;
            s.Bico = codigo;
            s.Encerrante = M(encerrante);
            ASSERT_TRUE(s.Incluir());
        }
        cComposicaoCaixa k;
        k.Codigo = 1;
        k.Nome = QStringLiteral("DINHEIRO");
        k.Ativo = true;
        ASSERT_TRUE(k.Incluir());
        struct Integ {
            const char* nome;
            const char* debito;
            const char* credito;
            int historico;
        };
        // Gives one row per kind of posting, with the debit account, the credit account and the
        // standard history code. The card's row has the brand's name in it, VISA, as registered
        // above, and the composition's row ends in the name of its form of payment, DINHEIRO.
        const Integ integracoes[] = {
            {"DESPESA CAIXA", "411010003", "111010001", 34},
            {"FALTA DE CAIXA", "411010002", "111010001", 31},
            {"SOBRA DE CAIXA", "111010001", "311010002", 32},
            {"VALE DE FUNCIONARIO", "113010001", "111010001", 33},
            {"AFERIÇÃO", "111010001", "311010001", 44},
            {"CARTAO VISA", "112030001", "111010001", 41},
            {"NOTA ABASTECIMENTO", "112010001", "311010001", 10},
            {"NOTA ABASTECIMENTO DESCONTO", "411010010", "112010001", 11},
            {"NOTA ABASTECIMENTO ACRESCIMO", "112010002", "311010002", 12},
            {"VENDA DE LUBRIFICANTES", "111010001", "311030003", 13},
            {"VENDA DE COMBUSTIVEIS", "111010001", "311010001", 14},
            {"DINHEIRO", "111010001", "111010009", 15},
            {"CHEQUE A VISTA", "111020001", "111010009", 16},
            {"DESCONTO AUTORIZADO", "411010020", "111010001", 17},
            {"DESCONTO CARTÃO FIDELIDADE", "411010030", "111010001", 18},
            {"DESCONTO CARTÃO CORREIOS", "411010040", "111010001", 19},
            {"CHEQUE PRE-DATADO", "112010001", "111010001", 21},
            {"DUPLICATAS A RECEBER", "111010001", "112010001", 5},
            {"BAIXA DUPLICATAS A RECEBER", "111010001", "112010001", 6},
            {"CONTAS A PAGAR", "411010001", "221050003", 27},
            {"BAIXA CONTAS A PAGAR", "221050003", "111010001", 28},
            {"COMPOSICAO CAIXA-DINHEIRO", "111010001", "311010001", 7},
        };
        for (const Integ& i : integracoes) integracao(i.nome, i.debito, i.credito, i.historico);
    }

    // The helpers use ASSERT, which leaves only the helper it stands in, so the ones after it
    // still run when one fails. With several failures the first is the one to read. The posting
    // order also counts: duplica() copies the earliest entry of a kind, and for the till's cash
    // that has to be coupon 102.
    void montaLivros()
    {
        despesa();
        falta();
        afericao();
        cartao();
        cheques();
        oleo();
        leitura();
        cupons();
        notas();
        pagar();
        composicao();
    }

    // An expense typed on its screen from the menu: 14/06, shift 2, island 1.
    void despesa()
    {
        // The type chosen on the screen is 1, but the ledger entry is expected under cash type 2,
        // the one of the menu. The break that sets the entry to 1 relies on this difference. The
        // 85,40 typed here comes back there as 85.4000.
        kvt::cash::movimento_despesa_caixa tela;
        ScreenDriver d(&tela);
        d.click(QStringLiteral("cmd_novo"));
        d.replace(QStringLiteral("msk_data_movimento"), QStringLiteral("14062024")).enter();
        d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2")).enter();
        d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 Caixa de combustíveis")).enter();
        d.choose(QStringLiteral("cboIlha"), QStringLiteral("1")).enter();
        d.choose(QStringLiteral("dtcbo_fornecedor"), QStringLiteral("COMPANHIA DE ENERGIA")).enter();
        d.typeHere(QStringLiteral("85,40")).enter().typeHere(QStringLiteral("NF 10"));
        d.choose(QStringLiteral("cbo_conta"), QStringLiteral("ENERGIA ELETRICA"));
        d.replace(QStringLiteral("txt_complemento"), QStringLiteral("ENERGIA"));
        d.key(Qt::Key_F11);
        ASSERT_EQ(conta("SELECT COUNT(*) FROM Movimento_Despesa_Caixa"), 1) << ui.lastMessage().toStdString();
    }

    // A shortage of employee 12 in 14/06's shift 2 on island 1, typed on its screen.
    void falta()
    {
        // Shift 2 and island 1 are the values that the reconciliation compares with the ledger
        // entry; one break moves the entry to island 2 and expects both islands to be named.
        kvt::cash::movimento_falta_caixa tela;
        ScreenDriver d(&tela);
        d.click(QStringLiteral("cmd_novo"));
        d.typeHere(QStringLiteral("14062024")).enter();
        d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2"));
        d.choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
        d.choose(QStringLiteral("cboTipoMovimento"), QStringLiteral("Falta de Caixa"));
        // Return passes over the check box and brings the focus to the employee, where the code 12
        // is typed next.
        d.focus(QStringLiteral("chkCaixaPista")).key(Qt::Key_Return);
        d.typeHere(QStringLiteral("12")).enter();
        d.type(QStringLiteral("txtValor"), QStringLiteral("25"));
        d.key(Qt::Key_F11);
        // Cancelling leaves the entry mode after the record is stored. The count of 1 that follows
        // shows that the stored row stays.
        d.click(QStringLiteral("cmd_cancelar"));
        ASSERT_EQ(conta("SELECT COUNT(*) FROM Movimento_Falta_Caixa"), 1) << ui.lastMessage().toStdString();
    }

    // A calibration of 20 litres of nozzle 1, typed on its screen on 15/06, shift 1, island 1.
    void afericao()
    {
        kvt::pumps::movimento_afericao tela;
        ScreenDriver d(&tela);
        d.click(QStringLiteral("cmd_novo"));
        // The screen may open in its date box or further on. Only in the first case are date,
        // shift and island given here; otherwise the typing starts at the nozzle, which is chosen
        // by its code and the name of its fuel.
        if (d.focusedName() == u"txtData") {
            d.replace(QStringLiteral("txtData"), QStringLiteral("15062024"));
            d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1")).choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
        }
        d.choose(QStringLiteral("cbo_bomba"), QStringLiteral("1 - GASOLINA COMUM"));
        d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("20")).enter();
        d.click(QStringLiteral("cmd_ok"));
        d.click(QStringLiteral("cmd_cancelar"));
        ASSERT_EQ(conta("SELECT COUNT(*) FROM Movimento_Afericao"), 1) << ui.lastMessage().toStdString();
    }

    // A card receivable of 14/06 posted as the card screen posts it from the menu.
    void cartao()
    {
        cMovimentoCartaoCredito c;
        c.Empresa = 1;
        c.DataEmissao = kOntem;
        c.Periodo = QStringLiteral("1");
        c.TipoMovimento = QStringLiteral("2");
        c.NumeroLancamento = 1;
        c.CodigoCartao = 1;
        c.DataVencimento = kOntem.addDays(30);
        c.Valor = M("120");
        c.NumeroCartao = 1;
        c.TaxaAdministracao = M("3.5");
        c.Ilha = 1;
        kvt::db::Transacao t(db.con());
        // The ledger entry is posted before the card row, because the row has to carry the number
        // the posting returns. Both are confirmed in one transaction, so neither side of the pair
        // is left alone in the books.
        kvt::receivables::PostagemCartao p;
        p.usuario = gUsuario;
        const auto l = kvt::receivables::LancaCartao(c, QStringLiteral("VISA"), QStringLiteral("14/07/2024"),
                                                     QStringLiteral("120,00"), p);
        ASSERT_GT(l.numero, 0) << l.mensagem.toStdString();
        c.NumeroMovimentoCaixa = l.numero;
        ASSERT_TRUE(c.Incluir());
        ASSERT_TRUE(t.Confirma());
    }

    // Two post-dated cheques of 14/06 taken with their entries, the one due on 10/06 settled by
    // the cheques' settlement screen.
    void cheques()
    {
        // One cheque is due on 10/06, before the working date of 15/06, and the other on 30/06,
        // after it. The settlement screen therefore finds one to settle and leaves the other open,
        // which fills both the open and the settled table.
        for (auto [numero, vencimento, valor] : {std::tuple{"000101", QDate(2024, 6, 10), "150"},
                                                 std::tuple{"000102", QDate(2024, 6, 30), "80.5"}}) {
            cMovimentoCheque c;
            c.Empresa = 1;
            c.DataEmissao = kOntem;
            c.NumeroConta = QStringLiteral("12345");
            c.NumeroCheque = QString::fromLatin1(numero);
            c.Periodo = QStringLiteral("1");
            c.TipoMovimento = QStringLiteral("1");
            c.Valor = M(valor);
            c.DataVencimento = vencimento;
            c.Emitente = QStringLiteral("JOAO DA SILVA");
            c.OrdemDigitacao = 1;
            c.NumeroIlha = 1;
            // The entry takes its amount, dates, shift, island and cash type from the cheque's own
            // fields and not from separate literals. The reconciliation compares the two sides, so
            // a value given to one of them alone would count as a disagreement.
            kvt::cheques::ChequeCaixa caixa;
            caixa.emissao = c.DataEmissao;
            caixa.vencimento = c.DataVencimento;
            caixa.periodo = 1;
            caixa.ilha = 1;
            caixa.tipoMovimento = c.TipoMovimento;
            caixa.valor = c.Valor;
            caixa.numeroCheque = c.NumeroCheque;
            caixa.conta = c.NumeroConta;
            caixa.emitente = c.Emitente;
            caixa.usuario = gUsuario;
            kvt::db::Transacao t(db.con());
            kvt::cheques::Avisos avisos;
            // Posting comes first, since the number it returns is stored in the cheque. A number
            // of zero or less means that no entry was made, and the cheque is then not inserted.
            c.NumeroMovimentoCaixa = kvt::cheques::IncluiMovimentoCaixa(1, caixa, avisos);
            ASSERT_GT(c.NumeroMovimentoCaixa, 0);
            ASSERT_TRUE(c.Incluir());
            ASSERT_TRUE(t.Confirma());
        }
        kvt::cheques::baixa_cheque tela;
        ScreenDriver d(&tela);
        // Both messages are registered before the click, in the order in which they come up: the
        // question, answered with Yes, and then the notice that the settlement is done.
        ui.expectMessage(QStringLiteral("em cheques à serem baixados"), ui::vbYes);
        ui.expectMessage(QStringLiteral("Baixa de cheques concluida!"));
        d.click(QStringLiteral("cmd_baixa"));
        // The exact count matters later: the break that makes two cheques name one entry reads the
        // number with a subquery on this table, which needs a single row to give a single value.
        ASSERT_EQ(conta("SELECT COUNT(*) FROM Baixa_Cheque"), 1);
    }

    // Two litres of oil sold on 14/06, shift 1, island 1 by the sundry-sale posting.
    void oleo()
    {
        // The total is given and has to equal quantity times price: 2 × 20 = 40. Under LUBRI the
        // breaks find it as 40.0000, or as 80.0000 once the entry is doubled. Day, shift, island,
        // cash type and partial stock together name the group in which the sales are added up.
        kvt::stock::LancamentoOleo l;
        l.nova.empresa = 1;
        l.nova.data = kOntem;
        l.nova.periodo = 1;
        l.nova.ilha = 1;
        l.nova.tipoMovimento = 2;
        l.nova.subEstoque = 2;
        l.nova.produto = 10;
        l.nova.funcionario = 7;
        l.nova.quantidade = Currency(2);
        l.nova.valorCusto = Currency(12);
        l.nova.valorVenda = Currency(20);
        l.nova.valorTotal = Currency(40);
        l.nova.ordem = 1;
        l.codigoUsuario = gUsuario;
        const auto r = kvt::stock::LancaVendaOleo(l);
        ASSERT_TRUE(r.ok) << (r.avisos.empty() ? std::string() : r.avisos.front().texto.toStdString());
    }

    // The totalizers of 14/06's shift 1 read at the till's closing: the pump movement and its
    // fuel sales.
    void leitura()
    {
        // The litres come from the totalizers stored with the nozzles. To the cent the sales are
        // 10 × 5,899 = 58,99, 20 × 5,899 = 117,98 and 5 × 6,199 = 31,00 after rounding, together
        // 207,97.
        kvt::pos::LancamentoEncerrantes l(QStringLiteral("movimento_cupom_fiscal_auto"), 3);
        l.setTurno(kOntem, 1);
        ASSERT_TRUE(l.Grava(false));
    }

    // A coupon line of till 3 on 15/06, shift 1.
    static cMovimentoCupomFiscal linhaCupom(int cupom, int ordem, const char* quantidade, const char* unitario,
                                            const char* total, int cliente = 0)
    {
        // Returns a filled line without storing it, so the caller can still change the date or the
        // payment. The total is taken as given: the callers pass quantity times unit price, such
        // as 5, 6 and 30. Till 3, product 20 and group 4 have to match the context and the
        // registers.
        cMovimentoCupomFiscal l;
        l.Empresa = 1;
        l.CodigoEcf = 3;
        l.NumeroCupom = cupom;
        l.Ordem = ordem;
        l.Data = kHoje;
        l.DataCupom = kHoje;
        l.Periodo = QStringLiteral("1");
        l.TipoMovimento = QStringLiteral("2");
        l.CodigoCliente = cliente;
        l.CodigoProduto = 20;
        l.Quantidade = M(quantidade);
        l.ValorUnitario = M(unitario);
        l.ValorTotal = M(total);
        l.Operador = 7;
        l.TipoSubEstoque = 2;
        l.CodigoGrupo = 4;
        return l;
    }
    static kvt::pos_services::ContextoVenda till()
    {
        // Till 3 is also the number in the coupon lines, so the postings and the coupons they
        // belong to are found under the same till.
        kvt::pos_services::ContextoVenda ctx;
        ctx.codigoEcf = 3;
        return ctx;
    }
    // The coupon's lines paid (form and amount received), as the closing writes them.
    static void paga(cMovimentoCupomFiscal& l, int forma, Currency recebido)
    {
        // The line is inserted first and then updated, because the change of payment looks for a
        // stored coupon by company, till, number and date. The record is passed by reference and
        // keeps the new form and amount for the postings that follow.
        ASSERT_TRUE(l.Incluir());
        l.FormaPagamento = forma;
        l.ValorRecebido = recebido;
        ASSERT_TRUE(l.AlterarFormaPagamento(1, 3, static_cast<int>(l.NumeroCupom), l.Data, {}));
    }
    void lanca(const cMovimentoCupomFiscal& l, const char* tipo, Currency valor, const QString& complemento,
               bool desconto = false)
    {
        // The entry refers to the coupon line through a pointer, so the line must live until the
        // posting is done. The complement, such as "CF:102", is also the text by which two of the
        // breaks find their entry.
        kvt::pos_services::LancamentoCaixa lc;
        lc.data = l.Data;
        lc.periodo = 1;
        lc.desconto = desconto;
        lc.tipo = QString::fromUtf8(tipo);
        lc.valor = valor;
        lc.complementoCaixa = complemento;
        lc.numeroCheque = QStringLiteral("000777");
        lc.linha = &l;
        kvt::pos_services::Avisos avisos;
        ASSERT_GT(kvt::pos_services::IncluiMovimentoCaixa(till(), lc, &avisos), 0) << tipo;
    }

    // The till's closings of 15/06: coupon 102 in cash (30,00 of 50,00 received), 103 by at-sight
    // cheque after a loyalty-card discount of 2,00, 104 in cash after a postal-card discount of
    // 3,00; and a fuelling of nozzle 1 given its authorised discount.
    void cupons()
    {
        // The customer hands over 50,00 for a coupon of 30,00. The coupon records the 50 received,
        // but the cash entry is for 30, since the change does not stay in the till. Posting the 50
        // would put the ledger 20,00 over the coupon.
        cMovimentoCupomFiscal dinheiro = linhaCupom(102, 1, "5", "6", "30");
        paga(dinheiro, 1, Currency(50));
        lanca(dinheiro, "DINHEIRO", Currency(30), QStringLiteral("CF:102"));

        // The discount of 2,00 is posted before the coupon is stored and paid; on coupon 104 the
        // discount comes after the payment. The two coupons cover both orders of posting. The
        // cheque pays the rest, 100 − 2 = 98.
        cMovimentoCupomFiscal cheque = linhaCupom(103, 1, "20", "5", "100");
        lanca(cheque, "DescontoCartaoFidelidade", Currency(2), QStringLiteral("Cartão Fidelidade"), true);
        paga(cheque, 2, Currency(98));
        // The discount is written into the coupon by an update, so it has to follow paga(), which
        // inserts the row. Without it the coupon would still count as 100,00 against entries for a
        // cheque of 98,00 and a discount of 2,00.
        ASSERT_TRUE(cheque.AlterarDesconto(1, 3, 103, kHoje, Currency(100), Currency(2)));
        lanca(cheque, "CHEQUE A VISTA", Currency(98), QStringLiteral("CF:103"));

        // Here 60,00 less 3,00 leaves 57,00 in cash. A break cancels this coupon, after which its
        // discount entry must be reported as belonging to a cancelled sale.
        cMovimentoCupomFiscal correios = linhaCupom(104, 1, "10", "6", "60");
        paga(correios, 1, Currency(57));
        ASSERT_TRUE(correios.AlterarDesconto(1, 3, 104, kHoje, Currency(60), Currency(3)));
        lanca(correios, "DescontoCartaoCorreios", Currency(3), QStringLiteral("Cartão Desconto Correios"), true);
        lanca(correios, "DINHEIRO", Currency(57), QStringLiteral("CF:104"));

        // Ten litres at 5,899 make 58,99, and the discount of 0,99 brings them to 58,00. The
        // discount is kept in the fuelling record itself, which is the source that the ledger
        // entry is compared with.
        cMovimentoAbastecimento a;
        a.Empresa = 1;
        a.Bico = 1;
        a.Data = kHoje;
        a.Hora = QTime(9, 30);
        a.CodigoProduto = 20;
        a.ValorUnitario = M("5.899");
        a.Quantidade = M("10");
        a.ValorTotal = M("58.99");
        a.ValorDesconto = M("0.99");
        ASSERT_TRUE(a.Incluir());
        // This posting has no coupon line behind it, so it does not go through lanca(). The
        // internal data name the fuelling by date, time and nozzle instead, and these three must
        // equal the fields of the record above.
        kvt::pos_services::LancamentoCaixa lc;
        lc.data = kHoje;
        lc.periodo = 1;
        lc.tipo = QStringLiteral("DESCONTO AUTORIZADO");
        lc.valor = M("0.99");
        lc.complementoDadosInterno = QStringLiteral("15/06/2024|@|09:30:00|@|1|@|");
        lc.complementoCaixa = QStringLiteral("Desconto. De: 58,99 Para: 58,00");
        ASSERT_GT(kvt::pos_services::IncluiMovimentoCaixa(till(), lc), 0);
    }

    // Coupon 101 of 14/06 paid on note by customer 500: item 1 at a customer's unit discount of
    // 0,10, item 2 without; item 2's note settled on its own, item 1's billed on the bill screen
    // and the bill settled in cash. Coupon 105 of 15/06 leaves its note open.
    void notas()
    {
        // Stores every item twice, as a coupon line and as an item row, with the same order
        // number, counted from 1, and then has the notes made for the whole coupon. The date given
        // replaces the one that linhaCupom sets.
        auto vende = [this](int cupom, const QDate& data, std::vector<std::tuple<const char*, const char*, const char*>> itens) {
            for (std::size_t i = 0; i < itens.size(); ++i) {
                const auto& [quantidade, unitario, total] = itens[i];
                cMovimentoCupomFiscal l = linhaCupom(cupom, int(i) + 1, quantidade, unitario, total, 500);
                l.Data = l.DataCupom = data;
                l.FormaPagamento = 5;
                ASSERT_TRUE(l.Incluir());
                cMovimentoCupomFiscalItem it;
                it.Empresa = 1;
                it.NumeroCupom = cupom;
                it.Data = data;
                it.Ordem = int(i) + 1;
                it.CodigoProduto = 20;
                it.ValorUnitario = l.ValorUnitario;
                it.Quantidade = l.Quantidade;
                it.ValorTotal = l.ValorTotal;
                it.Periodo = 1;
                it.CodigoEcf = 3;
                ASSERT_TRUE(it.Incluir());
            }
            kvt::pos_services::NotasCupom n;
            n.codigoCliente = 500;
            n.numeroCupom = cupom;
            n.dataCupom = data;
            // Only the unit price of 5 earns the discount. Item 1 of coupon 101 has ten litres, so
            // 10 × 0,10 gives the 1.0000 that a break looks for; the items at 4,50 get zero, and
            // so no discount entry of their own.
            n.desconto = [](int, int, Currency preco) { return preco == Currency(5) ? M("0.10") : Currency(); };
            kvt::pos_services::Avisos avisos;
            // One note per item is expected, so the result must equal the number of items: two for
            // coupon 101 and one for coupon 105.
            ASSERT_EQ(kvt::pos_services::IncluiNotaAbastecimento(till(), n, &avisos), int(itens.size()))
                << (avisos.empty() ? std::string() : avisos.front().texto.toStdString());
        };
        // The days matter to the bill made below: its period ends on 14/06, so the note of coupon
        // 105, dated 15/06, falls outside it and stays open. The checks need an open note as well
        // as settled ones.
        vende(101, kOntem, {{"10", "5", "50"}, {"8", "4.5", "36"}});
        vende(105, kHoje, {{"4", "4.5", "18"}});

        cMovimentoNotaAbastecimento nota;
        // The note's number is made of the till, the coupon in six digits and the item in two:
        // till 3, coupon 101 and item 2 give 300010102. In the same way coupon 105 yields the
        // 300010501 quoted in a break.
        ASSERT_TRUE(nota.LocalizarCodigo(1, 500, kOntem, kvt::pos_services::NumeroNotaAbastecimento(3, 101, 2), 2, 20,
                                         QStringLiteral("1")));
        cBaixaNotaAbastecimento baixa;
        kvt::receivables::Avisos avisos;
        // Item 2 is settled at its full 36,00 before the bill screen opens. If it were still open,
        // the bill for the same customer and period could take it in together with item 1.
        ASSERT_EQ(kvt::receivables::BaixaNota(kvt::receivables::ChaveDe(nota), kHoje, nota.ValorTotal,
                                              QStringLiteral("TRANSPORTADORA RIO SUL LTDA"), baixa, avisos),
                  kvt::receivables::Resultado::Feito);

        {
            // No amount is typed: the focus merely goes to the value box before F11, and the bill
            // takes its value from the open note in the period. The block ends the screen before
            // the stored bill is read.
            kvt::receivables::movimento_duplicata_receber tela;
            ScreenDriver d(&tela);
            d.click(QStringLiteral("cmd_novo"));
            d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO SUL LTDA"));
            d.replace(QStringLiteral("msk_data_emissao"), QStringLiteral("15062024"));
            d.replace(QStringLiteral("msk_data_periodo_inicial"), QStringLiteral("01062024"));
            d.replace(QStringLiteral("msk_data_periodo_final"), QStringLiteral("14062024"));
            d.replace(QStringLiteral("msk_data_vencimento"), QStringLiteral("30062024"));
            d.focus(QStringLiteral("txt_valor_vencimento"));
            d.key(Qt::Key_F11);
        }
        cDuplicataReceber dup;
        // The first bill in these books gets number 1, and the breaks quote it as "duplicata
        // baixada 1". Its movement number must be positive, because the settlement keeps it as the
        // reference to the issue posting.
        ASSERT_TRUE(dup.LocalizarCodigo(1, 1)) << ui.lastMessage().toStdString();
        ASSERT_GT(dup.NumeroMovimento, 0);
        kvt::receivables::PagamentoDuplicata p;
        p.dataPagamento = kHoje;
        p.periodo = 1;
        // Paying in cash exactly what the bill is worth leaves no remainder, so the bill is
        // settled in full and the result counts one bill.
        p.dinheiro = dup.ValorVencimento;
        p.nomeCliente = QStringLiteral("TRANSPORTADORA RIO SUL LTDA");
        ASSERT_EQ(kvt::receivables::BaixaDuplicata(1, p, avisos), 1);
    }

    // Two payables of the energy supplier, the second settled in cash.
    void pagar()
    {
        const kvt::payables::DadosFornecedor f = kvt::payables::FornecedorDe(1, 60);
        for (const char* valor : {"250", "100"}) {
            cContasPagar cp;
            cp.Empresa = 1;
            // The next register is asked for inside the loop, after the previous payable has been
            // confirmed, so the second payable gets a number of its own.
            cp.Registro = cp.BuscaProximoRegistro(1);
            cp.CodigoFornecedor = 60;
            cp.NomeFornecedor = f.nome;
            cp.DataEmissao = kOntem;
            cp.DataVencimento = kOntem.addDays(10);
            cp.Valor = M(valor);
            cp.NumeroDocumento = QStringLiteral("123");
            cp.LocalCobranca = 1;
            cp.Conta = f.codigoConta;
            cp.Complemento = QStringLiteral("NF 123");
            cp.DataDigitacao = gDataDef;
            kvt::payables::Avisos avisos;
            kvt::db::Transacao t(db.con());
            ASSERT_TRUE(kvt::payables::GravaContaPagar(cp, true, {}, 0, f, avisos));
            ASSERT_TRUE(t.Confirma());
            // Overwritten in each pass, so after the loop it holds the payable of 100,00. The one
            // of 250,00 stays open, which leaves a row in the table of open payables as well as
            // one in the table of settled ones.
            pagavel_ = cp.Registro;
        }
        kvt::payables::Pagamento p;
        p.registro = pagavel_;
        p.dataPagamento = kHoje;
        // This has to be the value of the last payable in the list above; the break of the
        // settlement entry quotes it as 100.0000.
        p.valorPagamento = Currency(100);
        p.nomeFornecedor = f.nome;
        kvt::payables::Avisos avisos;
        ASSERT_EQ(kvt::payables::BaixaContaPagar(1, p, avisos), kvt::payables::Resultado::Feito);
    }
    int pagavel_ = 0;

    // Island 1's composition of 14/06's fuel cash, shift 1: its cash line and the shift's sales.
    void composicao()
    {
        kvt::db::Transacao t(db.con());
        // The lock is taken inside the transaction and before the posting, and the transaction is
        // confirmed only after the composition row has been stored, so the entry and the row that
        // names it go in together.
        ASSERT_TRUE(kvt::cash::TravaComposicoes());
        cMovimentoBomba bomba;
        bomba.setTabela(QStringLiteral("Movimento_Bomba"));
        // One line of composition is passed in, so numeros.at(0) is the number of its entry. The
        // row below repeats the date, shift, island and 150,00 of that line, because the
        // reconciliation compares them with the entry.
        const auto l = kvt::cash::LancaComposicao({kOntem, 1, 1, 1}, {{1, QStringLiteral("DINHEIRO"), Currency(150), 0}}, bomba);
        ASSERT_TRUE(l.lancou);
        ASSERT_GT(l.numeros.at(0), 0);
        cMovimentoComposicaoCaixa c;
        c.Empresa = 1;
        c.Data = kOntem;
        c.Periodo = 1;
        c.NumeroIlha = 1;
        c.TipoMovimento = 1;
        c.CodigoFuncionario = 7;
        c.CodigoComposicao = 1;
        c.Valor = Currency(150);
        c.NumeroMovimentoCaixa = l.numeros.at(0);
        ASSERT_TRUE(c.Incluir());
        ASSERT_TRUE(t.Confirma());
    }

    // An empty answer converts to 0, so a count that fails shows up as a wrong number in the
    // assertion.
    int conta(const char* sql) { return db->ExecutaEscalar(QString::fromUtf8(sql)).toInt(); }

    // The ledger entry of the key's kind, copied under another number: posted twice.
    void duplica(const char* chave)
    {
        // The key is matched by its beginning, and the sort fixes which entry is copied: the one
        // of the earliest date and lowest number. For the till's cash this is coupon 102, whose
        // 30.0000 then becomes 60.0000.
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Data, [Numero do Movimento] FROM MovimentoCaixaPista"
                                                         " WHERE [Dados Interno] LIKE ? ORDER BY Data, [Numero do Movimento]"),
                                          {QString::fromLatin1(chave) + u'%'});
        ASSERT_GE(rs.count(), 1) << chave;
        cMovimentoCaixaPista m;
        ASSERT_TRUE(m.LocalizarCodigo(1, rs.at(0, 0).toDate(), rs.at(0, 1).toInt()));
        // Company, date and number identify an entry, so the copy needs a free number. Adding 1000
        // goes well past the few entries of these books, and the rest of the record stays as it
        // was.
        m.NumeroMovimento += 1000;
        ASSERT_TRUE(m.Incluir());
    }
};

// One break: what it does, and the words of the disagreement that tells it.
struct Quebra {
    const char* nome;
    // Runs inside the loop's open transaction. An ASSERT that fails in it ends the closure but not
    // the test, so the failure is noted and the loop still takes the change back.
    std::function<void()> quebra;
    std::vector<const char*> dito;   // every one in the same line
};

// The order of the proof matters: the untouched books must reconcile, the sources and kinds must
// be present, and only then is one thing at a time changed. A message that appears after a change
// can then be put down to that change.
TEST_F(Livros, BooksThePostingsMadeReconcileAndEachBreakIsToldByName)
{
    kvt::db::cConexao& con = db.con();
    // The reconciliation runs on the connection that holds the open transaction, so it sees a
    // break that was never committed. The result becomes a QStringList, which can be compared with
    // an empty list and joined for the failure text.
    const auto divergencias = [&] {
        const std::vector<QString> d = kvt::test::DivergenciasLivros(con);
        QStringList l;
        for (const QString& x : d) l << x;
        return l;
    };
    // This is an ASSERT because nothing after it would mean much otherwise: a disagreement already
    // in the books could pass for one that a break caused.
    ASSERT_EQ(divergencias(), QStringList{}) << "the books the program posted";
    // Every source kind and every kind posted from totals is in them.
    for (const char* tabela : {"Movimento_Despesa_Caixa", "Movimento_Falta_Caixa", "Movimento_Afericao", "Movimento_Cartao_Credito",
                               "Movimento_Cheque", "Baixa_Cheque", "Movimento_Nota_Abastecimento", "Baixa_Nota_Abastecimento",
                               "Baixa_Duplicata_Receber", "Movimento_Composicao_Caixa", "Contas_Pagar", "Baixa_Pagar",
                               "Movimento_Lubrificante", "Movimento_Bomba_Cupom", "Movimento_Abastecimento"})
        EXPECT_GT(conta((std::string("SELECT COUNT(*) FROM ") + tabela).c_str()), 0) << tabela;
    // These are the beginnings of the keys stored with the entries. A kind missing from the books
    // would reconcile trivially, so the check above proves something only for the kinds that are
    // found here.
    for (const char* chave : {"DESPC", "FALCX", "AFERI", "CAR01", "CHPRE", "NOTAA", "LUBRI", "BOMBA", "DESC.ABAST", "C.FID",
                              "C.CORREIOS", "CX.PISTA DIV."})
        EXPECT_GT(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE ?"),
                                     {QString::fromLatin1(chave) + u'%'})
                      .toInt(),
                  0)
            << chave;

    // Returns a closure instead of running the statement, since the table of breaks is built
    // before the first transaction opens. The statement must change at least one row: a break that
    // touches nothing fails here, with its text, and not later as a message that did not come.
    const auto sql = [&](const char* texto, kvt::db::Params p = {}) {
        return [&con, texto, p] { ASSERT_GT(con.ExecutaSQL(QString::fromUtf8(texto), p), 0) << texto; };
    };
    // The SET clause is pasted into the statement and the key is bound as a parameter with a
    // trailing "%". The change reaches every entry whose key begins so, not just the first one.
    const auto pista = [&](const char* set, const char* chave) {
        return [&con, set, chave] {
            ASSERT_GT(con.ExecutaSQL(QStringLiteral("UPDATE MovimentoCaixaPista SET %1 WHERE [Dados Interno] LIKE ?").arg(QString::fromLatin1(set)),
                                     {QString::fromLatin1(chave) + u'%'}),
                      0)
                << chave;
        };
    };
    // The entries of a book the rows of a source table name, changed by `set` (null: deleted).
    const auto nomeadas = [&](const char* livro, const char* set, const char* tabela, const char* coluna, const char* data) {
        // Finds the entries through the rows that name them: number, date and company must all
        // agree with the source row. The date column is a parameter because the sources call it
        // differently, and because a bill has one entry on its issue date and another on its
        // payment date. Here too, at least one row must change.
        return [&con, livro, set, tabela, coluna, data] {
            const QString l = QString::fromLatin1(livro);
            const QString comando = set ? QStringLiteral("UPDATE %1 SET %2").arg(l, QString::fromLatin1(set)) : QStringLiteral("DELETE FROM ") + l;
            ASSERT_GT(con.ExecutaSQL(comando + QStringLiteral(" WHERE EXISTS (SELECT 1 FROM %1 t WHERE t.[%2] = %3.[Numero do Movimento]"
                                                              " AND t.[%4] = %3.Data AND t.Empresa = %3.Empresa)")
                                                   .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna), l,
                                                        QString::fromLatin1(data))),
                      0)
                << tabela;
        };
    };
    // Amounts in the expected words come from the helpers. An example is the pump reading with
    // nozzle 1 at 5,9: 59,00 + 117,98 + 31,00 = 207,98, one cent above the 207,97 posted. Breaks
    // of a single cent show that the comparison allows no tolerance of that size. Where a message
    // quotes two sides, the break moves one and the other keeps its posted value.
    const Quebra quebras[] = {
        // Sources of the forecourt ledger.
        {"an expense's entry off by a cent", pista("Valor = Valor + 0.01", "DESPC"), {"despesa registro", "valor 85.4000 na origem"}},
        {"an expense's entry moved to another cash type", pista("[Tipo do Movimento] = 1", "DESPC"),
         {"despesa registro", "tipo de caixa 1 no lançamento, 2 o do menu"}},
        {"an expense's entry deleted", sql("DELETE FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE 'DESPC%'"),
         {"despesa registro", "que não existe"}},
        {"an expense's entry moved to another company", pista("Empresa = 2", "DESPC"), {"despesa registro", "que não existe"}},
        {"an expense's entry on another shift", pista("Periodo = 3", "DESPC"), {"despesa registro", "período 2 na origem, 3 no lançamento"}},
        {"an expense's entry with an empty key", pista("[Dados Interno] = ''", "DESPC"), {"lançamento sem chave"}},
        {"an entry of a kind nothing posts", pista("[Dados Interno] = 'DATA=|@|'", "DESPC"), {"espécie de lançamento não declarada"}},
        {"a shortage without its entry",
         [&] {
             // Deleting the entry is not enough for this message. While the shortage still names a
             // number, the complaint would be about an entry that does not exist; with the number
             // set to 0 as well, the shortage counts as having none.
             sql("DELETE FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE 'FALCX%'")();
             sql("UPDATE Movimento_Falta_Caixa SET [Numero do Movimento do Caixa] = 0")();
         },
         {"falta de caixa", "não tem lançamento no MovimentoCaixaPista"}},
        {"a shortage's entry on another island", pista("[Numero da Ilha] = 2", "FALCX"), {"falta de caixa", "ilha 1 na origem, 2 no lançamento"}},
        {"a calibration's entry off by a cent", pista("Valor = Valor - 0.01", "AFERI"), {"aferição bomba 1", "na origem"}},
        {"a calibration's entry moved to another cash type", pista("[Tipo do Movimento] = 1", "AFERI"),
         {"aferição bomba 1", "tipo de caixa 1 no lançamento"}},
        {"a card's entry off by a cent", pista("Valor = Valor + 0.01", "CAR01"), {"CAR01", "as origens somam 120.0000 (cartão 1 lançamento 1)"}},
        {"a card's entry moved to another cash type", pista("[Tipo do Movimento] = 3", "CAR01"), {"cartão 1 lançamento 1", "tipo de caixa"}},
        {"a card's entry deleted", sql("DELETE FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE 'CAR01%'"),
         {"cartão 1 lançamento 1", "que não existe"}},
        {"a cheque's entry off by a cent", pista("Valor = Valor + 0.01", "CHPRE"), {"cheque", "na origem"}},
        {"a cheque's entry moved to another cash type", pista("[Tipo do Movimento] = 1", "CHPRE"), {"cheque", "tipo de caixa 1 no lançamento"}},
        {"a settled cheque without its entry",
         [&] {
             // The entry has to be deleted before the number is cleared, because it is found
             // through the number that the settled cheque carries. In the other order the first
             // statement would match nothing and its own check would fail.
             nomeadas("MovimentoCaixaPista", nullptr, "Baixa_Cheque", "Numero do Movimento do Caixa", "Data de Emissao")();
             sql("UPDATE Baixa_Cheque SET [Numero do Movimento do Caixa] = 0")();
         },
         {"cheque baixado 12345/000101", "não tem lançamento"}},
        {"two cheques naming one entry",
         sql("UPDATE Movimento_Cheque SET [Numero do Movimento do Caixa] = (SELECT [Numero do Movimento do Caixa] FROM Baixa_Cheque)"),
         {"apontado por 2 origens"}},
        {"a fuelling note naming no entry", sql("UPDATE Movimento_Nota_Abastecimento SET [Numero do Movimento Caixa] = 0"),
         {"nota", "não tem lançamento no MovimentoCaixaPista"}},
        {"a fuelling note's entry off by a cent",
         nomeadas("MovimentoCaixaPista", "Valor = Valor + 0.01", "Movimento_Nota_Abastecimento", "Numero do Movimento Caixa",
                  "Data do Abastecimento"),
         {"nota 300010501 cliente 500 ordem 1"}},
        {"a note's discount entry deleted",
         sql("DELETE FROM MovimentoCaixaPista WHERE Origem = 3 AND COALESCE([Dados Interno], '') = ''"),
         {"com desconto 1.0000 não tem lançamento de desconto ou acréscimo"}},
        {"a settled note's entry off by a cent",
         nomeadas("MovimentoCaixaPista", "Valor = Valor + 0.01", "Baixa_Nota_Abastecimento", "Numero do Movimento do Caixa",
                  "Data do Abastecimento"),
         {"nota baixada"}},
        // Sources of the company cash book.
        {"a note's own settlement entry off by a cent",
         nomeadas("Movimento_Caixa", "Valor = Valor + 0.01", "Baixa_Nota_Abastecimento", "Numero do Movimento Financeiro",
                  "Data da Baixa"),
         {"baixa da nota", "valor 36.0000 na origem"}},
        {"a bill's issue posting at another amount",
         nomeadas("Movimento_Caixa", "Valor = Valor + 0.01", "Baixa_Duplicata_Receber", "Numero do Movimento", "Data de Emissao"),
         {"duplicata baixada 1", "valor 51.0000 na origem"}},
        {"a bill's settlement entry deleted",
         nomeadas("Movimento_Caixa", nullptr, "Baixa_Duplicata_Receber", "Numero do Movimento da Baixa", "Data do Pagamento"),
         {"baixa da duplicata 1", "que não existe"}},
        {"a payable's entry deleted", nomeadas("Movimento_Caixa", nullptr, "Contas_Pagar", "Numero_Movimento_Caixa", "Data_Emissao"),
         {"conta a pagar registro", "que não existe"}},
        {"a payable's settlement entry off by a cent",
         nomeadas("Movimento_Caixa", "Valor = Valor + 0.01", "Baixa_Pagar", "Numero_Movimento_Financeiro", "Data_Pagamento"),
         {"baixa da conta a pagar registro", "valor 100.0000 na origem"}},
        {"a composition line deleted with its entry left", sql("DELETE FROM Movimento_Composicao_Caixa"),
         {"Movimento_Caixa 14/06/2024", "nenhuma origem aponta este lançamento"}},
        {"a composition line's entry off by a cent",
         nomeadas("Movimento_Caixa", "Valor = Valor + 0.01", "Movimento_Composicao_Caixa", "Numero do Movimento do Caixa", "Data"),
         {"composição 14/06/2024", "valor 150.0000 na origem"}},
        // The kinds posted from totals.
        {"LUBRI at twice its product sales", pista("Valor = Valor * 2", "LUBRI"),
         {"LUBRI de 14/06/2024 período 1 ilha 1 tipo de caixa 2 subestoque 2", "lançamentos somam 80.0000", "vendas de produto somam 40.0000"}},
        {"LUBRI off its product sales by a cent", sql("UPDATE Movimento_Lubrificante SET [Valor Total] = [Valor Total] + 0.01"),
         {"LUBRI de 14/06/2024", "vendas de produto somam 40.0100"}},
        {"LUBRI under another cash type", pista("Complemento = REPLACE(Complemento, 'T.Mov:2', 'T.Mov:1')", "LUBRI"),
         {"LUBRI de 14/06/2024 período 1 ilha 1 tipo de caixa 1", "vendas de produto somam nada"}},
        {"product sales without their LUBRI entry", sql("DELETE FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE 'LUBRI%'"),
         {"LUBRI de 14/06/2024", "lançamentos somam 0.0000 (nº nenhum)"}},
        {"a pump reading's fuel sales posted twice", [this] { duplica("BOMBA"); },
         {"BOMBA de 14/06/2024 período 1 subcaixa 999", "as leituras das bombas somam"}},
        {"a pump reading off its fuel sales by a cent", sql("UPDATE Movimento_Bomba_Cupom SET [Preco de Venda] = 5.9 WHERE [Codigo da Bomba] = 1"),
         {"BOMBA de 14/06/2024 período 1 subcaixa 999", "as leituras das bombas somam 207.9800"}},
        {"a pump reading without its fuel sales", sql("DELETE FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE 'BOMBA%'"),
         {"BOMBA de 14/06/2024 período 1 subcaixa 999", "lançamentos somam 0.0000 (nº nenhum)"}},
        {"a pump reading's fuel sales under another cash type", pista("[Tipo do Movimento] = 1", "BOMBA"),
         {"BOMBA|@|999|@|", "tipo de caixa 1 no lançamento, 2 o do fechamento"}},
        {"a fuelling's discount entry off by a cent", pista("Valor = Valor + 0.01", "DESC.ABAST"),
         {"DESC.ABAST do abastecimento de 15/06/2024 09:30:00 bico 1", "os descontos do abastecimento somam 0.9900"}},
        {"a coupon's cash entry off by a cent",
         sql("UPDATE MovimentoCaixaPista SET Valor = Valor + 0.01 WHERE Complemento = 'CF:102'"),
         {"lançamentos em dinheiro do cupom 102", "lançamentos somam 30.0100, o cupom 30.0000"}},
        {"a coupon's cash posted twice", [this] { duplica("CX.PISTA DIV.|@|"); },
         {"lançamentos em dinheiro do cupom 102", "lançamentos somam 60.0000, o cupom 30.0000"}},
        {"a coupon's at-sight cheque off by a cent",
         sql("UPDATE MovimentoCaixaPista SET Valor = Valor + 0.01 WHERE Complemento = 'CF:103'"),
         {"lançamentos em cheque à vista do cupom 103", "lançamentos somam 98.0100, o cupom 98.0000"}},
        {"a loyalty-card discount off by a cent", pista("Valor = Valor - 0.01", "C.FID"),
         {"lançamentos de desconto de cartão do cupom 103", "o cupom 2.0000"}},
        {"a postal-card discount of a cancelled coupon",
         sql("UPDATE Movimento_Cupom_Fiscal SET [Cupom Cancelado] = 1 WHERE [Numero do Cupom] = 104"),
         {"de desconto de cartão do cupom 104", "o cupom está cancelado"}},
    };
    for (const Quebra& q : quebras) {
        SCOPED_TRACE(q.nome);
        // Each break gets its own transaction, so it starts from the posted books and not from
        // what the previous break left behind.
        kvt::db::Transacao t(con);
        ASSERT_TRUE(t.aberta());
        q.quebra();
        const QStringList ditas = divergencias();
        // The expected words must stand together in one line. Words scattered over several
        // disagreements would not show that the right record was named. Other lines are allowed,
        // since one change can upset more than one comparison.
        const bool dita = std::any_of(ditas.begin(), ditas.end(), [&](const QString& l) {
            return std::all_of(q.dito.begin(), q.dito.end(), [&](const char* parte) { return l.contains(QString::fromUtf8(parte)); });
        });
        // EXPECT lets the loop go on to the remaining breaks and to the cancelling below; on
        // failure the text lists all that the reconciliation did say.
        EXPECT_TRUE(dita) << ditas.join(u'\n').toStdString();
        t.Cancela();
    }
    // A last run over the books shows that the cancelled transactions left nothing behind, which
    // the separate treatment of the breaks depends on.
    EXPECT_EQ(divergencias(), QStringList{}) << "each break taken back";
}

}  // namespace
