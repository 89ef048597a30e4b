// A trade bill and its settlement on two workstations: a screen that showed the bill or the
// settlement before the other workstation changed, settled, reversed or deleted it never writes its
// copy over that; each path withdraws the entry the stored row names, so the books keep one entry
// per source. The post-dated cheque of a settlement is typed with no transaction open and written
// with the settlement or not at all.

#include "receber_fixture.h"

#include "cheques/telas_cheques.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "receivables/baixa_duplicata_receber.h"
#include "receivables/lancamentos_receber.h"
#include "receivables/movimento_duplicata_receber.h"
#include "receivables/telas_receber.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cConfiguracao.h"
#include "records/cDuplicataReceber.h"
#include "records/cFuncionario.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/movimenta_registro.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <functional>
#include <memory>

namespace {

using kvt::receivables::Avisos;
using kvt::receivables::baixa_duplicata_receber;
using kvt::receivables::movimento_duplicata_receber;
using kvt::receivables::PagamentoDuplicata;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Shown by the bill screen both when the other station settled the bill and when it deleted it:
// either way the open row is gone, so the clerk gets one text for the two.
const QString kSumiuDuplicata = QStringLiteral("Esta duplicata já foi baixada ou excluída em outra estação.");
// Expected from the settlement path, on the settlement screen and again when the bill is settled
// elsewhere during the typing of a cheque.
const QString kBaixadaOutra = QStringLiteral("Esta duplicata já foi baixada em outra estação.");
const QString kExtornadaOutra = QStringLiteral("Esta baixa já foi extornada em outra estação.");

// Keeps a second connection to the test database beside the fixture's own, so one test can act as
// two workstations in a chosen order, without threads. Code under test reads the global gConexao,
// and switching that pointer is what switches the station.
class DuasEstacoesDuplicata : public kvt::test::ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        // Written before any settlement runs: it pairs the debit and credit accounts under the
        // name of the bill settlement, whose entries the tests count.
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QStringLiteral("BAIXA DUPLICATAS A RECEBER");
        i.NumeroContaDebito = QStringLiteral("111010001");
        i.NumeroContaCredito = QStringLiteral("112010001");
        i.CodigoLancamentoPadrao = 6;
        ASSERT_TRUE(i.Incluir());
        outra = db.another();
        ASSERT_TRUE(outra);
    }

    // What the other workstation does, on its own connection.
    void naOutra(const std::function<void()>& acao)
    {
        // Only the global pointer moves; `outra` keeps ownership of its connection. A fatal
        // assertion inside `acao` returns from that lambda alone, so the first connection is still
        // put back and the case goes on to its own checks.
        kvt::db::cConexao* antes = gConexao;
        gConexao = outra.get();
        acao();
        gConexao = antes;
    }

    // The payment of a bill of 100,00 on 02/07/2024, shift 2.
    static PagamentoDuplicata pagamento(int dinheiro)
    {
        // The cash is set before the proposal is asked for, because the interest, discount and
        // remainder are worked out from p.pago() against a bill of 100,00. Calling it with 100
        // pays exactly the bill, and with 110 pays 10,00 more than it.
        PagamentoDuplicata p;
        p.dataPagamento = QDate(2024, 7, 2);
        p.periodo = 2;
        p.dinheiro = kvt::Currency(dinheiro);
        const auto proposta = kvt::receivables::PropoeBaixa(kvt::Currency(100), p.pago());
        p.juros = proposta.juros;
        p.desconto = proposta.desconto;
        p.restante = proposta.restante;
        p.nomeCliente = QStringLiteral("TRANSPORTADORA RIO VERDE LTDA");
        return p;
    }

    // An open bill of 100,00 of customer 1 with its issue posting, as the bill screen leaves it.
    void abreDuplicata(int documento)
    {
        // The number is taken first because the bill and its ledger row must carry the same one:
        // it is the link by which a later change or deletion finds the entry to withdraw.
        const int movimento = cMovimentoFinanceiro().BuscaProximoNumero(1);
        cDuplicataReceber o;
        o.Empresa = 1;
        o.NumeroDocumento = documento;
        o.CodigoCliente = 1;
        o.DataEmissao = QDate(2024, 6, 10);
        o.DataVencimento = QDate(2024, 6, 30);
        o.NumeroDuplicata = QStringLiteral("7");
        o.ValorVencimento = kvt::Currency(100);
        o.NumeroMovimento = movimento;
        ASSERT_TRUE(o.Incluir());
        // The ledger keeps the document number as text, hence QString::number here and in
        // pagamentos(). The EMISSAO complement marks this row as the issue posting, which is how
        // the count of settlement entries leaves it out.
        ASSERT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO Movimento_Caixa (Empresa, Data, [Numero do Movimento], Valor,"
                                                " [Numero do Documento], Complemento, [Codigo do Tipo de Movimento], [Fluxo de Caixa])"
                                                " VALUES (1, ?, ?, 100, ?, 'EMISSAO', 2, 1)"),
                                 {QDate(2024, 6, 10), movimento, QString::number(documento)}),
                  1);
    }
    // The settlement entries of a bill (its issue posting left out).
    int pagamentos(int documento)
    {
        // Gives 1 for a settled bill and 0 for an open one; 2 would mean that a second settlement
        // posted beside the first or that an old entry was not withdrawn.
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Caixa WHERE [Numero do Documento] = ?"
                                                 " AND Complemento <> 'EMISSAO'"),
                                  {QString::number(documento)})
            .toInt();
    }

    // Owns the second connection for the whole test; gConexao only borrows it while naOutra()
    // runs.
    std::unique_ptr<kvt::db::cConexao> outra;
};

// --- The bill screen ---------------------------------------------------------------------------------

// The clerk's screen shows the bill it saved; the other workstation then changes its due date,
// settles it or deletes it: the clerk's change or deletion is refused and the bill stays as the
// other workstation left it. A re-run there only renumbers the bill's entry: the clerk's change or
// deletion goes through and withdraws that entry. One entry for one bill, whatever happened.
TEST_F(DuasEstacoesDuplicata, ABillScreenRefusesToOverwriteWhatAnotherStationDid)
{
    // Reposta stands apart from the other three: it gives the bill's entry a new number and leaves
    // the bill itself alone, so it must not cause a refusal.
    enum class NaOutra { Altera, Baixa, Exclui, Reposta };
    struct Caso {
        const char* nome;
        NaOutra outra;
        bool exclui;   // the clerk deletes (else changes the due date)
        // Empty when the clerk's action is expected to go through; the test branches on this and
        // queues the message only when there is one.
        QString recusa;
    };
    const Caso casos[] = {
        {"changed, then changed here", NaOutra::Altera, false, kvt::records::TextoRegistroAlterado()},
        {"changed, then deleted here", NaOutra::Altera, true, kvt::records::TextoRegistroAlterado()},
        {"settled, then changed here", NaOutra::Baixa, false, kSumiuDuplicata},
        {"settled, then deleted here", NaOutra::Baixa, true, kSumiuDuplicata},
        {"deleted, then changed here", NaOutra::Exclui, false, kSumiuDuplicata},
        {"deleted, then deleted here", NaOutra::Exclui, true, kSumiuDuplicata},
        {"re-posted, then changed here", NaOutra::Reposta, false, QString()},
        {"re-posted, then deleted here", NaOutra::Reposta, true, QString()},
    };
    // Gives the cases the dates 1 to 8 July. As the billing period typed below starts and ends on
    // that same day, a bill gathers just the note of its own case, whatever earlier cases left
    // behind.
    int dia = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case bills one day's note of its own.
        const QDate data(2024, 7, ++dia);
        grava(nota(1, 1, data, dia, 1, "10", "58.99"));
        const QString texto = data.toString(QStringLiteral("ddMMyyyy"));
        movimento_duplicata_receber tela;
        ScreenDriver d(&tela);
        d.click(QStringLiteral("cmd_novo"));
        d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
        d.replace(QStringLiteral("msk_data_emissao"), texto);
        d.replace(QStringLiteral("msk_data_periodo_inicial"), texto);
        d.replace(QStringLiteral("msk_data_periodo_final"), texto);
        d.replace(QStringLiteral("msk_data_vencimento"), QStringLiteral("31082024"));
        // The value is never typed: the screen works it out from the notes of the period, and the
        // 58.99 checked after saving shows that it found the one note.
        d.focus(QStringLiteral("txt_valor_vencimento"));
        d.replace(QStringLiteral("txt_valor_custo"), QStringLiteral("0"));
        d.key(Qt::Key_F11);
        // Read after F11, once the bill is saved; the number shown on the screen is then the key
        // for every lookup of this case.
        const int documento = tela.txt_numero_documento->text().toInt();
        cDuplicataReceber dup;
        ASSERT_TRUE(dup.LocalizarCodigo(1, documento));
        ASSERT_EQ(dup.ValorVencimento.toPlainString(), QStringLiteral("58.99"));

        naOutra([&] {
            if (c.outra == NaOutra::Baixa) {
                Avisos avisos;
                // Borrowed for its date and shift only. Its proposal was made against 100,00,
                // while this bill is worth 58,99, so the cash becomes the stored value and
                // interest, discount and remainder go back to zero.
                PagamentoDuplicata p = pagamento(0);
                p.dinheiro = dup.ValorVencimento;
                p.juros = p.desconto = p.restante = kvt::Currency();
                ASSERT_EQ(kvt::receivables::BaixaDuplicata(documento, p, avisos), documento);
                return;
            }
            // Built inside naOutra() so that it loads through the second connection. It opens on
            // the company's last bill, which is the one just saved, so no search is needed; the
            // assertion guards that assumption.
            movimento_duplicata_receber telaOutra;
            ScreenDriver o(&telaOutra);
            ASSERT_EQ(telaOutra.txt_numero_documento->text().toInt(), documento) << "the company's last bill";
            if (c.outra == NaOutra::Reposta) {
                // Messages are queued before the key that raises them, in the order they appear,
                // because the key call does not return until they have been answered.
                ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
                o.focus(QStringLiteral("cmd_novo")).key(Qt::Key_P, Qt::ControlModifier);
            } else if (c.outra == NaOutra::Altera) {
                o.click(QStringLiteral("cmd_alterar"));
                // A date other than the clerk's 10/09/2024, so the stored due date tells whose
                // write survived.
                o.replace(QStringLiteral("msk_data_vencimento"), QStringLiteral("20092024"));
                o.key(Qt::Key_F11);
            } else {
                ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
                o.key(Qt::Key_F4);
            }
        });
        // The other station's screen had the focus and is gone by now. The first one is brought
        // forward and pending events are drained before it gets keys; what it holds is still the
        // bill as read before the other station acted.
        tela.activateWindow();
        ScreenDriver::settle();

        const bool recusada = !c.recusa.isEmpty();
        if (c.exclui) {
            // The question comes before the refusal: the clerk confirms first, and only then is
            // the stored row compared with the one on the screen.
            ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
            if (recusada) ui.expectMessage(c.recusa);
            d.key(Qt::Key_F4);
        } else {
            d.click(QStringLiteral("cmd_alterar"));
            d.replace(QStringLiteral("msk_data_vencimento"), QStringLiteral("10092024"));
            if (recusada) ui.expectMessage(c.recusa);
            d.key(Qt::Key_F11);
            if (c.outra == NaOutra::Altera)
                EXPECT_EQ(tela.msk_data_vencimento->text(), QStringLiteral("20/09/2024")) << "the bill as stored is shown";
            // A refused change leaves the screen in editing, so it is cancelled here; a change
            // that went through has already left that state.
            if (recusada) d.key(Qt::Key_F12);
        }
        // Reloads the same record object, which until here held the bill as first saved. False
        // means that there is no open row, either deleted or moved to the settlements.
        const bool aberta = dup.LocalizarCodigo(1, documento);
        // A refused change or deletion leaves the other station's altered bill open. After a
        // re-run the bill stays open only if the clerk changed it, and then with 10/09/2024;
        // settled or deleted there, it has no open row in either variant.
        EXPECT_EQ(aberta, c.outra == NaOutra::Altera || (c.outra == NaOutra::Reposta && !c.exclui));
        if (aberta) EXPECT_EQ(dup.DataVencimento, c.outra == NaOutra::Altera ? QDate(2024, 9, 20) : QDate(2024, 9, 10));
        EXPECT_EQ(cBaixaDuplicataReceber().LocalizarCodigo(1, documento), c.outra == NaOutra::Baixa);
        // Run after every case and not once at the end, so a stray or missing entry is reported
        // under the name of the case that caused it.
        kvt::test::ConfereLivros(db.con());
    }
}

// --- The settlement screen ---------------------------------------------------------------------------

// The settlement screen holds a bill (to settle) or a settlement (to change or reverse) while the
// other workstation settles, changes or reverses it: the clerk's Ok or reversal is refused and what
// the other workstation wrote stays, with its one entry. After a re-run there it goes through.
TEST_F(DuasEstacoesDuplicata, ASettlementScreenRefusesToOverwriteWhatAnotherStationDid)
{
    // What the clerk does decides where the screen must stand before the other station acts: Baixa
    // holds an open bill with the payment typed, Altera and Extorna hold a stored settlement.
    enum class Aqui { Baixa, Altera, Extorna };
    enum class NaOutra { BaixaDuplicata, AlteraDuplicata, AlteraBaixa, ExtornaBaixa, Reposta };
    struct Caso {
        const char* nome;
        Aqui aqui;
        NaOutra outra;
        QString recusa;
        bool baixada;      // the bill stays settled
        // Compared only when the bill stays settled; the 0 of the other rows is never read.
        int pago;          // and paid in cash
    };
    // The amount shows whose payment remains: 110 is the other station's change, 105 the clerk's.
    // In the first case both sides pay 100, so there the refusal and the single settlement entry
    // are what show that the second payment was not written.
    const Caso casos[] = {
        {"settled there, then here", Aqui::Baixa, NaOutra::BaixaDuplicata, kBaixadaOutra, true, 100},
        {"bill changed there, then settled here", Aqui::Baixa, NaOutra::AlteraDuplicata, kvt::records::TextoRegistroAlterado(),
         false, 0},
        {"settlement changed there, then here", Aqui::Altera, NaOutra::AlteraBaixa, kvt::records::TextoRegistroAlterado(), true,
         110},
        {"reversed there, then changed here", Aqui::Altera, NaOutra::ExtornaBaixa, kExtornadaOutra, false, 0},
        {"settlement changed there, then reversed here", Aqui::Extorna, NaOutra::AlteraBaixa,
         kvt::records::TextoRegistroAlterado(), true, 110},
        {"reversed there, then here", Aqui::Extorna, NaOutra::ExtornaBaixa, kExtornadaOutra, false, 0},
        // A re-run there renumbers the entry only: what is done here withdraws the renumbered one.
        {"re-posted there, then changed here", Aqui::Altera, NaOutra::Reposta, QString(), true, 105},
        {"re-posted there, then reversed here", Aqui::Extorna, NaOutra::Reposta, QString(), false, 0},
    };
    // Raised before use, so the cases work on bills 11 to 18. Each has its own because some cases
    // end with the bill open and others with it settled.
    int documento = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++documento;
        abreDuplicata(documento);
        baixa_duplicata_receber tela;
        ScreenDriver d(&tela);
        d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
        d.key(Qt::Key_Return);
        // The row is searched by document number, since bills that earlier cases left open, such
        // as 12, are listed for the same customer too. The first column holds the number, and a
        // cell without an item is passed over.
        int linha = -1;
        for (int r = 0; r < tela.MSFlexGrid->rowCount(); ++r)
            if (tela.MSFlexGrid->item(r, 0) && tela.MSFlexGrid->item(r, 0)->text() == QString::number(documento)) linha = r;
        ASSERT_GE(linha, 0);
        d.click(QStringLiteral("MSFlexGrid"), linha, 0);
        d.replace(QStringLiteral("msk_data_pagamento"), QStringLiteral("02072024")).enter();
        d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2"));
        d.replace(QStringLiteral("txt_valor_pago_dinheiro"), QStringLiteral("100"));
        // A change or a reversal needs a settlement already in the table, so the 100,00 is saved
        // first and the screen goes on showing it. When the clerk is to settle, F11 is held back
        // until the other station has acted.
        if (c.aqui != Aqui::Baixa) {
            // Settled here first, then shown.
            d.key(Qt::Key_F11);
            ASSERT_TRUE(cBaixaDuplicataReceber().LocalizarCodigo(1, documento));
            ASSERT_EQ(tela.lbl_numero_documento->text(), QString::number(documento));
        }
        // The new payment is typed but not saved when the other station steps in. The figures
        // agree with each other: 105 paid on a bill of 100 is 5 of interest.
        if (c.aqui == Aqui::Altera) {
            d.click(QStringLiteral("cmd_alterar"));
            d.replace(QStringLiteral("txt_valor_pago_dinheiro"), QStringLiteral("105"));
            d.replace(QStringLiteral("txt_valor_juros"), QStringLiteral("5"));
        }

        naOutra([&] {
            Avisos avisos;
            switch (c.outra) {
            case NaOutra::BaixaDuplicata: ASSERT_EQ(kvt::receivables::BaixaDuplicata(documento, pagamento(100), avisos), documento); break;
            case NaOutra::AlteraDuplicata:
                // A plain UPDATE is enough to play the other station's bill screen: the settlement
                // is refused because the stored row differs, even though only the due date changed
                // and not the value to be paid. gConexao is the second connection here.
                ASSERT_EQ(gConexao->ExecutaSQL(QStringLiteral("UPDATE Duplicata_Receber SET [Data do Vencimento] = ?"
                                                              " WHERE Empresa = 1 AND [Numero do Documento] = ?"),
                                               {QDate(2024, 7, 31), documento}),
                          1);
                break;
            case NaOutra::AlteraBaixa: ASSERT_TRUE(kvt::receivables::AlteraBaixaDuplicata(documento, pagamento(110), avisos)); break;
            case NaOutra::ExtornaBaixa: ASSERT_TRUE(kvt::receivables::ExtornaBaixaDuplicata(documento, avisos)); break;
            case NaOutra::Reposta: ASSERT_TRUE(kvt::receivables::RepostaBaixaDuplicata(documento, avisos)); break;
            }
        });

        if (c.aqui == Aqui::Extorna) {
            ui.expectMessage(QStringLiteral("Deseja realmente extornar esta duplicata?"), ui::vbYes);
            if (!c.recusa.isEmpty()) ui.expectMessage(c.recusa);
            d.click(QStringLiteral("cmd_extornar"));
        } else {
            if (!c.recusa.isEmpty()) ui.expectMessage(c.recusa);
            d.key(Qt::Key_F11);
        }
        if (c.outra == NaOutra::AlteraDuplicata)
            EXPECT_EQ(tela.lbl_data_vencimento->text(), QStringLiteral("31/07/2024")) << "the bill as stored is shown";
        cBaixaDuplicataReceber b;
        // A bill sits in exactly one of two tables, settled or open, so the two lookups must give
        // opposite answers; both present or both absent would be a half-written settlement or
        // reversal.
        EXPECT_EQ(b.LocalizarCodigo(1, documento), c.baixada);
        if (c.baixada) EXPECT_EQ(b.ValorPago, kvt::Currency(c.pago)) << "the payment stored last stays";
        EXPECT_EQ(cDuplicataReceber().LocalizarCodigo(1, documento), !c.baixada);
        EXPECT_EQ(pagamentos(documento), c.baixada ? 1 : 0);
        kvt::test::ConfereLivros(db.con());
        // Back to the idle screen for the next case.
        if (tela.cmd_cancelar->isVisible()) d.key(Qt::Key_F12);
    }
}

// --- The post-dated cheque of a settlement -------------------------------------------------------------

class ChequeDaBaixaDuplicata : public DuasEstacoesDuplicata {
protected:
    void SetUp() override
    {
        DuasEstacoesDuplicata::SetUp();
        // The settlement opens the cheque screen as a modal of its own, so both sets of screens
        // are registered before any test drives one.
        kvt::cheques::registraTelasCheques();
        kvt::receivables::registraTelasReceber();
        cConfiguracao c;
        c.Empresa = 1;
        c.QuantidadePeriodos = 3;
        c.QuantidadeIlhas = 2;
        c.OpcoesSistema = QStringLiteral("NNNNN00NN00000000   ");
        ASSERT_TRUE(c.Incluir());
        // The employee whose code 7 is typed on the cheque screen.
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = 7;
        f.Nome = QStringLiteral("CARLOS FRENTISTA");
        f.Situacao = QStringLiteral("A");
        f.Periodo = 1;
        ASSERT_TRUE(f.Incluir());
        abreDuplicata(5);
    }
    // Bill 5 picked and paid 100,00 by post-dated cheque, Ok pressed; `noCheque` plays the clerk on
    // the cheque screen once the cheque is typed, `mensagem` is what the settlement then tells.
    void pagaComCheque(ScreenDriver& d, const QString& mensagem, const std::function<void(ScreenDriver&)>& noCheque)
    {
        // The modal's handler and the message are queued first and F11 comes last, because the
        // cheque screen opens, is filled in and closes within that one key call. The lambda may
        // therefore hold `noCheque` by reference: it has run before this function returns.
        d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
        d.key(Qt::Key_Return);
        d.click(QStringLiteral("MSFlexGrid"), 0, 0);
        d.replace(QStringLiteral("msk_data_pagamento"), QStringLiteral("02072024")).enter();
        d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2"));
        d.replace(QStringLiteral("txt_valor_pago_dinheiro"), QStringLiteral("0"));
        d.replace(QStringLiteral("txt_valor_pago_ch_prazo"), QStringLiteral("100"));
        ui.expectModal(QStringLiteral("movimento_cheque"), [&](QDialog* cheque) {
            ScreenDriver c(cheque);
            // Checked from inside the modal, the one moment when a transaction held across the
            // clerk's typing would show.
            EXPECT_FALSE(gConexao->emTransacao()) << "no transaction is open while the clerk types";
            // The account 12345 and the cheque number 000123 come back later as part of the key by
            // which the test looks the cheque up.
            const std::pair<const char*, const char*> campos[] = {
                {"txtDataVencimento", "15072024"}, {"txtCpfCnpj", "52998224725"}, {"txt_conta", "12345"},
                {"txtBanco", "237"},               {"txtAgencia", "1234"},        {"txt_cheque", "000123"},
                {"txt_emitente", "JOAO DA SILVA"}};
            for (const auto& [campo, valor] : campos) c.replace(QString::fromLatin1(campo), QString::fromLatin1(valor));
            c.replace(QStringLiteral("txt_funcionario"), QStringLiteral("7"));
            noCheque(c);
        });
        if (!mensagem.isEmpty()) ui.expectMessage(mensagem);
        d.key(Qt::Key_F11);
    }
    int cheques() { return conta(QStringLiteral("Movimento_Cheque")); }
};

// The cheque is written with the settlement it pays, and only then.
TEST_F(ChequeDaBaixaDuplicata, TheChequeIsWrittenWithTheSettlementOrNotAtAll)
{
    enum class Fim { Gravada, ChequeCancelado, BaixadaNaOutra, ChequeRecusado };
    struct Caso {
        const char* nome;
        Fim fim;
        QString mensagem;
    };
    // Cancelling the cheque screen brings no message and does not stop the settlement: the bill is
    // settled and no cheque is stored. A cheque refused by the database is the opposite, as it
    // takes the settlement down with it.
    const Caso casos[] = {
        {"the settlement goes through", Fim::Gravada, QString()},
        {"the cheque screen cancelled after typing", Fim::ChequeCancelado, QString()},
        {"the bill settled at another station while the cheque was typed", Fim::BaixadaNaOutra, kBaixadaOutra},
        {"the cheque refused by the database", Fim::ChequeRecusado,
         QStringLiteral("Não foi possível incluir o cheque pré-datado desta baixa!")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<kvt::test::RecusaDoBanco> recusa;
        // The refusal lasts as long as this object, so it is created before the screen is used and
        // dropped before the checks and the clean-up.
        if (c.fim == Fim::ChequeRecusado) recusa = std::make_unique<kvt::test::RecusaDoBanco>(db.con(), QStringLiteral("Movimento_Cheque"));
        {
            baixa_duplicata_receber tela;
            ScreenDriver d(&tela);
            pagaComCheque(d, c.mensagem, [&](ScreenDriver& cheque) {
                if (c.fim == Fim::ChequeCancelado) {
                    cheque.key(Qt::Key_F12);
                    return;
                }
                cheque.key(Qt::Key_F11);
                // F11 on the cheque screen only hands the typed cheque back; the row is written
                // later, together with the settlement, so the count taken here must still be 0.
                EXPECT_EQ(cheques(), 0) << "nothing is written while the screen is up";
                // The other station is not kept waiting by the clerk's typing.
                if (c.fim == Fim::BaixadaNaOutra)
                    naOutra([&] {
                        Avisos avisos;
                        ASSERT_EQ(kvt::receivables::BaixaDuplicata(5, pagamento(100), avisos), 5);
                    });
            });
            if (tela.cmd_cancelar->isVisible()) d.key(Qt::Key_F12);
        }
        recusa.reset();
        cMovimentoCheque ch;
        // The cheque is keyed by company, payment date, account and number; the date is the
        // settlement's 02/07/2024, not the cheque's due date of 15/07/2024.
        const bool comCheque = ch.LocalizarCodigo(1, QDate(2024, 7, 2), QStringLiteral("12345"), QStringLiteral("000123"));
        EXPECT_EQ(comCheque, c.fim == Fim::Gravada);
        if (comCheque) {
            EXPECT_EQ(ch.TipoMovimento.trimmed(), QStringLiteral("3"));
            EXPECT_EQ(ch.OrdemDigitacao, 1);
            EXPECT_EQ(ch.Valor, kvt::Currency(100));
        }
        // Counts the whole table, so a cheque stored under some other key is caught as well as one
        // found by the lookup.
        EXPECT_EQ(cheques(), comCheque ? 1 : 0);
        cBaixaDuplicataReceber b;
        const bool baixada = b.LocalizarCodigo(1, 5);
        EXPECT_EQ(baixada, c.fim != Fim::ChequeRecusado);
        if (c.fim == Fim::BaixadaNaOutra) EXPECT_EQ(b.ValorPago, kvt::Currency(100)) << "the other station's cash payment";
        if (c.fim == Fim::ChequeRecusado) EXPECT_EQ(pagamentos(5), 0) << "the settlement's posting goes with it";
        kvt::test::ConfereLivros(db.con());
        // The next case starts from the open bill again.
        if (baixada) {
            // Reversing the settlement puts bill 5 back among the open ones, where the next case
            // picks it from the first row of the grid. With the cheque refused there is nothing to
            // reverse.
            Avisos avisos;
            ASSERT_TRUE(kvt::receivables::ExtornaBaixaDuplicata(5, avisos));
        }
        // Emptied so that the next case can again expect a count of 0 while its cheque screen is
        // up.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cheque"));
    }
}

}  // namespace
