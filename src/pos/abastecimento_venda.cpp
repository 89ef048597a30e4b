// The automation screens' fuellings into the sale: a nozzle button, the list of unpaid fuellings or
// the unloading of a nozzle turn a fuelling into the next item of the coupon, or the value label
// receives it without a coupon; settled fuellings of earlier days move to their archive; the
// operator's own forecourt cash at the login; the operator badge reader.
//
// A fuelling is taken (`Acerto`) only once its item was printed and its line saved: an item the
// printer refused leaves the fuelling unpaid and on its nozzle. Every statement on the fuellings
// names the station's company, so two stations on one database never settle each other's.

#include "pos/telas_venda.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "pos/automacao_venda.h"
#include "pos/fechamento_venda.h"
#include "records/cAberturaCaixa.h"
#include "records/cBaixaAbastecimento.h"
#include "records/cBomba.h"
#include "records/cCartaoAbastecimento.h"
#include "records/cCombustivel.h"
#include "records/cFuncionario.h"
#include "records/cFuncionarioPonto.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cUsuario.h"
#include "shell/event_wiring.h"
#include "shell/frm_identificacao.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSerialPort>
#include <QTableWidget>

namespace kvt::pos {

using kvt::Currency;
using kvt::ui::MsgBox;

namespace {

// The parent given to the constructor owns the widget, so nothing here is deleted by hand. The
// object name lets other code find the control by name.
template <class W>
W* novo(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

template <class W>
W* novo(QWidget* pai, const char* nome, const QString& texto)
{
    auto* w = novo<W>(pai, nome);
    // The choice is made at compile time because QGroupBox has setTitle() and no setText(): with
    // an ordinary if, the branch not taken would still have to compile.
    if constexpr (std::is_same_v<W, QGroupBox>) w->setTitle(texto);
    else w->setText(texto);
    return w;
}

const QString kIntegridade = QStringLiteral("Erro de Integridade!");
// Length in bytes of a whole badge frame. TimerIdentFid_Timer() takes 16 bytes from offset 3 as
// the id, which leaves 4 bytes after it.
constexpr int kTamanhoQuadroCracha = 23;

// The list of unpaid fuellings writes its date and time cells with these two, and chaveDaFila()
// parses the same texts back into a key. A change of format here must be made there too, or no
// listed row would be found again.
QString textoData(const QDate& d) { return Format(d, QStringLiteral("dd/mm/yyyy")); }
QString textoHora(const QTime& t) { return Format(t, QStringLiteral("HH:mm:ss")); }

// The archive keeps the totalizer as a text of at most 10 characters.
template <class T> void copiaCampo(T& destino, const T& origem) { destino = origem; }
// The template deduces a single type for both sides and so can't take this mixed pair, which makes
// the compiler choose this overload. Text beyond the tenth character is cut from the end.
void copiaCampo(QString& destino, const Currency& origem) { destino = origem.toPlainString().left(10); }

}  // namespace

// --- Controls -------------------------------------------------------------------------------------

void TelaVendaAutomacao::montaAbastecimento()
{
    // frmDescarregar must already exist with a QHBoxLayout, because the layout found here is used
    // directly. The controls join what that layout already holds.
    auto* descarga = qobject_cast<QHBoxLayout*>(frmDescarregar->layout());
    frmDescarregar->setTitle(QStringLiteral("Descarregar Abastecimento"));
    txtQuantidadeDescarregamento = novo<QLineEdit>(frmDescarregar, "txtQuantidadeDescarregamento");
    chkDesconto = novo<QCheckBox>(frmDescarregar, "chkDesconto", QStringLiteral("Conceder Desconto"));
    cmdOkDescarregar = novo<QPushButton>(frmDescarregar, "cmdOkDescarregar", QStringLiteral("&Ok"));
    cmdCancelarDescarregar = novo<QPushButton>(frmDescarregar, "cmdCancelarDescarregar", QStringLiteral("&Cancelar"));
    // Inserted at position 0 so that this label stands to the left of the content already in the
    // layout; the rest is appended to its right.
    descarga->insertWidget(0, new QLabel(QStringLiteral("Código do Bico"), frmDescarregar));
    descarga->addWidget(new QLabel(QStringLiteral("Quantidade de Abastecimento"), frmDescarregar));
    for (QWidget* w : std::initializer_list<QWidget*>{txtQuantidadeDescarregamento, chkDesconto, cmdOkDescarregar,
                                                      cmdCancelarDescarregar})
        descarga->addWidget(w);

    cmd_abastecimentos_nao_recebidos =
        novo<QPushButton>(this, "cmd_abastecimentos_nao_recebidos", QStringLiteral("&Abastecimentos Não Recebidos"));
    frm_fila_bico = novo<QGroupBox>(this, "frm_fila_bico", QStringLiteral("Abastecimentos Não Recebidos"));
    MSFlexGrid = novo<QTableWidget>(frm_fila_bico, "MSFlexGrid");
    MSFlexGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid->verticalHeader()->hide();
    kvt::shell::PreparaGrade(MSFlexGrid);
    lbl_fila_valor = novo<QLabel>(frm_fila_bico, "lbl_fila_valor");
    lbl_fila_litros = novo<QLabel>(frm_fila_bico, "lbl_fila_litros");
    lbl_fila_total = novo<QLabel>(frm_fila_bico, "lbl_fila_total");
    cmd_fila_ok = novo<QPushButton>(frm_fila_bico, "cmd_fila_ok", QStringLiteral("&Imprime Cupom"));
    cmd_fila_sair = novo<QPushButton>(frm_fila_bico, "cmd_fila_sair", QStringLiteral("&Sair"));
    cmdDescarregar = novo<QPushButton>(frm_fila_bico, "cmdDescarregar", QStringLiteral("&Descarregar"));
    cmdDescarregar->setToolTip(QStringLiteral("Descarregar abastecimento de um bico."));
    auto* fila = new QGridLayout(frm_fila_bico);
    fila->addWidget(MSFlexGrid, 0, 0, 1, 3);
    fila->addWidget(lbl_fila_valor, 1, 0);
    fila->addWidget(lbl_fila_litros, 1, 1);
    fila->addWidget(lbl_fila_total, 1, 2);
    fila->addWidget(cmd_fila_ok, 2, 0);
    fila->addWidget(cmdDescarregar, 2, 1);
    fila->addWidget(cmd_fila_sair, 2, 2);
    // The panel starts hidden and disabled. cmd_abastecimentos_nao_recebidos_Click() opens it and
    // cmd_fila_sair_Click() closes it, both switching the two properties together.
    frm_fila_bico->setEnabled(false);
    frm_fila_bico->setVisible(false);

    // The port is only created here, with the screen as its owner. entraCodigoFuncionario() sets
    // its name and line settings and opens it when a reader is configured.
    MSCommIdentFid = new QSerialPort(this);
    MSCommIdentFid->setObjectName(QStringLiteral("MSCommIdentFid"));
}

void TelaVendaAutomacao::ligaAbastecimento()
{
    kvt::shell::EventWiring& w = *wiring_;
    // Each lambda captures i by value, so every button keeps its own nozzle index after the loop.
    // The amount labels are indexed by the same i, so there must be at least as many of them as
    // buttons.
    for (int i = 0; i < int(cmd_bico.size()); ++i) {
        w.click(cmd_bico[size_t(i)], [this, i] { cmd_bico_Click(i); }, QStringLiteral("cmd_bico_Click"));
        w.click(lbl_automacao_valor[size_t(i)], [this, i] { lbl_automacao_valor_Click(i); },
                QStringLiteral("lbl_automacao_valor_Click"));
    }
    w.click(cmd_abastecimentos_nao_recebidos, [this] { cmd_abastecimentos_nao_recebidos_Click(); })
        .click(MSFlexGrid, [this] { MSFlexGrid_Click(); })
        .dblClick(MSFlexGrid, [this] { MSFlexGrid_DblClick(); })
        .click(cmd_fila_ok, [this] { cmd_fila_ok_Click(); })
        .click(cmd_fila_sair, [this] { cmd_fila_sair_Click(); })
        .click(cmdDescarregar, [this] { cmdDescarregar_Click(); })
        .click(cmdOkDescarregar, [this] { cmdOkDescarregar_Click(); })
        .click(cmdCancelarDescarregar, [this] { cmdCancelarDescarregar_Click(); })
        .keyPress(cboBico, [this](int& k) { cboBico_KeyPress(k); })
        .keyPress(txtQuantidadeDescarregamento, [this](int& k) { txtQuantidadeDescarregamento_KeyPress(k); })
        .keyPress(chkDesconto, [this](int& k) { chkDesconto_KeyPress(k); })
        .click(mnuCaixaPista, [this] { mnuCaixaPista_Click(); })
        .timer(TimerIdentFid, [this] { TimerIdentFid_Timer(); });
}

void TelaVendaAutomacao::HabilitaBicos(bool habilita)
{
    // Touches the configured nozzles only, so buttons beyond that number keep their state. The
    // second bound keeps a configured number larger than the button array from running past its
    // end.
    for (int i = 0; i < motor_.cfg.bicos && i < int(cmd_bico.size()); ++i) cmd_bico[size_t(i)]->setEnabled(habilita);
}

// --- A fuelling into the coupon ---------------------------------------------------------------------

namespace {
// Fuellings this program has taken and is printing now (a message box shown meanwhile may
// activate a sale screen of the same ECF): none of them is given back as left by a cut.
int gAbastecimentosEmImpressao = 0;
}  // namespace

// Settles what an interrupted till left behind: fuellings taken by this ECF that have not received
// their coupon. It works out how many of them the printer already holds on its open coupon
// (semLinha) and passes that number to RecuperarTomados(), which keeps those on the coupon and
// returns how many went back to being unpaid.
void TelaVendaAutomacao::recuperaAbastecimentosTomados()
{
    if (gAbastecimentosEmImpressao > 0) return;
    const int ecf = motor_.cfg.numeroEcf;
    cMovimentoAbastecimento a;
    // Left before the printer is queried, so the usual case with nothing pending costs one
    // database lookup.
    if (!a.ExisteTomado(gEmpresa, ecf)) return;
    // Items the printer holds on its open coupon beyond the lines this till wrote for it: printed,
    // and cut before their line went in.
    const CupomImpressora c = LeCupomImpressora(motor_);
    int semLinha = 0;
    if (c.aberto && c.coo > 0 && c.itens > 0) {
        // Counting from yesterday includes a coupon opened before midnight and leaves out an older
        // one with the same number. With 5 items in the printer and 4 lines here, semLinha is 1;
        // more lines than items gives 0. Cancelled lines are counted here, while the branch by
        // total leaves them out.
        const int linhas = gConexao
                               ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE Empresa = ?"
                                                               " AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ? AND Data >= ?"),
                                                {gEmpresa, ecf, c.coo, kvt::clock::today().addDays(-1)})
                               .toInt();
        semLinha = std::max(0, c.itens - linhas);
    } else if (c.aberto && c.coo > 0 && c.totalAberto > Currency()) {
        // The printer tells its open coupon's total instead: what it holds beyond this till's live
        // lines are the latest fuellings awaiting their coupon whose totals it covers, each within
        // a cent of what the printer computed for its item.
        auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT COUNT(*), COALESCE(SUM([Valor Total]), 0)"
                                                         " FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND [Codigo da Ecf] = ?"
                                                         " AND [Numero do Cupom] = ? AND Data >= ? AND [Cupom Cancelado] = 0"
                                                         " AND [Item Cancelado] = 0"),
                                          {gEmpresa, ecf, c.coo, kvt::clock::today().addDays(-1)});
        // Raw amounts carry four decimal places, so 100 is 0.01.
        const Currency centavo = Currency::fromRaw(100);
        // resto is what the printer's total holds beyond the live lines; folga is the tolerance, a
        // cent for each line plus one. With 150.00 open and two lines of 100.00 together, resto is
        // 50.00 and folga 0.03, so a fuelling of 50.02 is covered. Then resto is -0.02 and folga
        // 0.04, and a next one of 30.00 ends the loop.
        Currency resto = c.totalAberto - rs.at(0, 1).toCurrency();
        Currency folga = centavo * Currency(rs.at(0, 0).toInt() + 1);
        // Stops at the first amount that does not fit instead of trying the later ones, so the
        // fuellings kept are an unbroken run from the start of the order ValoresTomados() gives.
        for (const Currency valor : a.ValoresTomados(gEmpresa, ecf)) {
            if (valor > resto + folga) break;
            resto -= valor;
            folga = folga + centavo;
            ++semLinha;
        }
    }
    const int n = a.RecuperarTomados(gEmpresa, ecf, c.coo, semLinha);
    if (semLinha > 0)
        CriaLogAutomacao(QStringLiteral("Abastecimentos impressos sem linha mantidos no cupom %1: %2").arg(c.coo).arg(semLinha));
    if (n > 0)
        CriaLogAutomacao(QStringLiteral("Abastecimentos devolvidos (caixa interrompido antes do item): ") + QString::number(n));
}

// Sells one fuelling as the next coupon item: takes it, fills the item boxes, runs the product
// check and calls gravaItem(). True means the item was printed and its line saved, but the
// fuelling is then still without its coupon, so the caller must go on to marcaAbastecimento(). On
// false it has been given back, kept on the coupon that printed it, or was already sold.
bool TelaVendaAutomacao::lancaAbastecimento(const SlotBico& s, const QString& origem)
{
    // Taken before its item is printed, under the condition that it is still unpaid: a second
    // click, the list, the unloading or another till finds it taken and sells it no second time.
    cMovimentoAbastecimento tomado;
    const int ecf = motor_.cfg.numeroEcf;
    // The settlement type is fixed at this moment from the origin: "CP" for an unloading, "CF" for
    // the button and the list.
    if (!tomado.Tomar(gEmpresa, s.data, s.hora, s.bico, ecf,
                      origem == u"DESC." ? QStringLiteral("CP") : QStringLiteral("CF"))) {
        CriaLogAutomacao(QStringLiteral("Abastecimento já vendido: Bico=%1 Data=%2 Hora=%3")
                             .arg(s.bico)
                             .arg(textoData(s.data), textoHora(s.hora)));
        MsgBox(QStringLiteral("Este abastecimento já foi vendido!"), kvt::ui::vbInformation,
               QStringLiteral("Abastecimento Vendido"));
        return false;
    }
    // The destructor lowers the count on every way out, an exception included. A count left above
    // zero would make recuperaAbastecimentosTomados() return at once for the rest of the run.
    struct EmImpressao {
        EmImpressao() { ++gAbastecimentosEmImpressao; }
        ~EmImpressao() { --gAbastecimentosEmImpressao; }
    } emImpressao;
    txt_produto->setText(QString::number(s.produto));
    txt_quantidade->setText(Format(s.quantidade, QStringLiteral("###,##0.000")));
    txt_valor_total->setText(Format(s.valorTotal, QStringLiteral("###,##0.00")));
    // The product check leaves the focus on the quantity: it is put there first, so that no focus
    // event reads the boxes while the check fills them.
    if (txt_quantidade->isEnabled()) txt_quantidade->setFocus();
    txt_produto_LostFocus();
    // The product check fills these boxes too, so the fuelling's own figures are written again
    // after it. Without this the item could be sold with the quantity or price the check left
    // there.
    txt_quantidade->setText(Format(s.quantidade, QStringLiteral("###,##0.000")));
    txt_valor_total->setText(Format(s.valorTotal, QStringLiteral("###,##0.00")));
    txt_valor_unitario->setText(Format(s.valorUnitario, QStringLiteral("###,##0.0000")));
    // Has to follow the rewrite above, since it takes the item from the boxes as they stand.
    // mostraItem() then brings the boxes in line with the item after the discount check.
    leItem();
    item_.VerificaDescontoPersonalizado();
    mostraItem();
    item_.tela.identificacaoAbastecimento = textoData(s.data) + u'-' + textoHora(s.hora) + u'-' + QString::number(s.bico) +
                                            u'-' + s.tempoAbastecimento + u'-' + origem;
    item_.tela.dataAbastecimento = s.data;
    item_.tela.horaAbastecimento = s.hora;
    item_.tela.bicoAbastecimento = s.bico;
    // Set around gravaItem() alone. Flag and identification are cleared straight after, so that
    // the next item typed by hand is not saved as a fuelling.
    item_.doAbastecimento = true;
    const bool gravado = gravaItem();
    item_.doAbastecimento = false;
    item_.tela.identificacaoAbastecimento.clear();
    // The order of the two tests matters: a failed save with a coupon number means that paper was
    // printed, and giving that fuelling back would let it be sold twice.
    if (!gravado && item_.cupomImpressoSemLinha > 0) {
        // Printed, and its line refused by the database: the printer holds the item, so the
        // fuelling is sold on that coupon and never offered again. Should even that fail, it stays
        // taken and the next start gives it the coupon the printer holds it on.
        const int numero = item_.cupomImpressoSemLinha;
        const bool atribuido = tomado.AtribuirCupom(gEmpresa, s.data, s.hora, s.bico, ecf, numero);
        CriaLogAutomacao(QStringLiteral("Abastecimento impresso sem linha mantido no cupom %1: Bico=%2 Data=%3 Hora=%4%5")
                             .arg(numero)
                             .arg(s.bico)
                             .arg(textoData(s.data), textoHora(s.hora),
                                  atribuido ? QString() : QStringLiteral(" (aguardando o cupom)")));
    } else if (!gravado) {
        // An item the printer refused gives the fuelling back to its nozzle.
        tomado.Devolver(gEmpresa, s.data, s.hora, s.bico, ecf);
    }
    return gravado;
}

// Writes the coupon number on a fuelling that lancaAbastecimento() took. tipoAcerto changes
// nothing here, because the type was already stored by Tomar(). A failure is logged with the
// connection's last error and shown to the operator.
bool TelaVendaAutomacao::marcaAbastecimento(const QDate& data, const QTime& hora, int bico, int numeroCupom,
                                            const QString& tipoAcerto)
{
    // The fuelling was taken by this till before its item was printed; it gets its coupon now.
    (void)tipoAcerto;
    cMovimentoAbastecimento a;
    if (!a.AtribuirCupom(gEmpresa, data, hora, bico, motor_.cfg.numeroEcf, numeroCupom)) {
        CriaLogAutomacao(QStringLiteral("Erro AutomacaoAlteraTabeAbastecimento: Erro=%1 - %2")
                             .arg(gConexao->lastErrorNumber())
                             .arg(gConexao->lastError()));
        MsgBox(QStringLiteral("Não foi possível alterar o abastecimento!"), kvt::ui::vbOKOnly, kIntegridade);
        return false;
    }
    return true;
}

bool TelaVendaAutomacao::AutomacaoAlteraTabelaAbastecimento(int indice, int numeroCupom)
{
    // Accepts the slot range 0 to kMaximoBicos - 1. The key is read from the slot at this moment,
    // so the slot must still hold the fuelling just sold.
    if (indice < 0 || indice >= kMaximoBicos) return false;
    const SlotBico& s = bicos_->slot(indice);
    return marcaAbastecimento(s.data, s.hora, s.bico, numeroCupom, QStringLiteral("CF"));
}

// With Ctrl held the click sets the nozzle's automatic discount and sells nothing. Otherwise the
// fuelling in the slot becomes the next item of the coupon.
void TelaVendaAutomacao::cmd_bico_Click(int index)
{
    if (cliqueComCtrl()) {
        DescontoAutomaticoBico(index);
        return;
    }
    leItem();
    // The customer is checked before the slot is looked at, so this check also runs for a click on
    // a nozzle with nothing to sell.
    const bool clienteOk = item_.ValidaCliente();
    if (index < 0 || index >= kMaximoBicos) return;
    // A copy, because the slot may be filled again while the item is printed or a message is open.
    const SlotBico s = bicos_->slot(index);
    // State 6 is the one state sold from here. The list and the unloading give the slots they
    // build by hand the same state.
    if (s.estado != 6 || !clienteOk) return;
    // The buttons stay off while the item is printed, so a second click can't start another sale
    // in the middle of this one. They come back on whether or not it succeeded.
    HabilitaBicos(false);
    // The && gives the order: the coupon number is read from item_ after the item was saved, when
    // it belongs to this line. If either step fails the slot keeps its content.
    if (lancaAbastecimento(s, QStringLiteral("BOTAO")) &&
        AutomacaoAlteraTabelaAbastecimento(index, item_.linha().NumeroCupom)) {
        bicos_->esvaziaSlot(index);
    }
    HabilitaBicos(true);
}

// Receives a fuelling without printing a coupon, when the site setting allows it. It is settled in
// the database, together with a forecourt cash entry if paid in cash; for other payments the cash
// screen is opened afterwards.
void TelaVendaAutomacao::lbl_automacao_valor_Click(int index)
{
    if (cliqueComCtrl()) {
        DescontoAutomaticoBico(index);
        return;
    }
    if (!siteSetting(QStringLiteral("RecebeAbastecimentoDinheiro"))) return;
    leItem();
    const bool clienteOk = item_.ValidaCliente();
    if (index < 0 || index >= kMaximoBicos) return;
    // Copied because two questions follow, and the answers must apply to the fuelling that was
    // clicked even if the slot changes meanwhile.
    const SlotBico s = bicos_->slot(index);
    if (s.estado != 6 || !clienteOk) return;
    if (MsgBox(QStringLiteral("Deseja realmente receber este abastecimento?"),
               kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
               QStringLiteral("Recebimento de Abastecimento")) != kvt::ui::vbYes)
        return;
    // Both answers before anything is written: the fuelling and its cash entry go together.
    const bool dinheiro = MsgBox(QStringLiteral("Este recebimento foi feito em dinheiro?"),
                                 kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
                                 QStringLiteral("Tipo de Recebimento!")) == kvt::ui::vbYes;
    cIntegracaoCaixa integracao;
    // Looked up before the transaction starts: without this row there are no accounts for the cash
    // entry, and nothing has been written yet. Other payments do not need it.
    if (dinheiro && !integracao.LocalizarCodigo(gEmpresa, QStringLiteral("DINHEIRO"))) {
        MsgBox(QStringLiteral("Não existe a integração=Dinheiro."), kvt::ui::vbCritical, kIntegridade);
        return;
    }
    // Holds the first failure and makes the later steps be skipped. It is shown after the block
    // below has closed the transaction, because MsgBox() logs a warning when one is open and a
    // waiting operator would hold its locks.
    QString falha;
    {
        kvt::db::Transacao t(*gConexao);
        cMovimentoAbastecimento a;
        // Read first because the cash entry below needs the stored amounts. Tomar() still decides
        // whether the fuelling is free, so finding the row is not enough to receive it.
        if (!a.LocalizarCodigo(gEmpresa, s.data, s.hora, s.bico)) {
            falha = QStringLiteral("Não foi possível localizar abastecimento!");
        } else if (!a.Tomar(gEmpresa, s.data, s.hora, s.bico, motor_.cfg.numeroEcf, QStringLiteral("CF"), 0)) {
            // Sold meanwhile by a coupon of this or another till: received no second time.
            falha = QStringLiteral("Este abastecimento já foi vendido!");
        }
        if (falha.isEmpty() && dinheiro) {
            // The fuelling's own net amount: the label shows the nozzle's running amount while
            // the next fuelling is pumped there.
            cMovimentoCaixaPista m;
            m.Empresa = gEmpresa;
            m.Data = motor_.cupom.data;
            m.NumeroMovimento = 1;
            // Net of the discount: a total of 100.00 with a discount of 3.50 enters the cash as
            // 96.50.
            m.Valor = a.ValorTotal - a.ValorDesconto;
            m.CodigoLancamentoPadrao = integracao.CodigoLancamentoPadrao;
            m.NumeroContaDebito = integracao.NumeroContaDebito;
            m.NumeroContaCredito = integracao.NumeroContaCredito;
            m.Chave = QStringLiteral("CX.PISTA DIV.|@|");
            m.Origem = 8;
            m.CodigoUsuario = gUsuario;
            m.TipoMovimento = motor_.tipoMovimento;
            m.Periodo = motor_.periodoVenda;
            m.NumeroIlha = 1;
            m.CodigoEcf = motor_.cfg.numeroEcf;
            m.DataDigitacao = kvt::clock::today();
            m.HoraDigitacao = kvt::clock::time();
            if (!m.Incluir()) falha = QStringLiteral("Erro ao incluir movimento no caixa de pista.");
        }
        // Reached with falha empty only if all earlier steps worked. Otherwise Confirma() is not
        // called, and neither the settlement nor the cash entry is committed.
        if (falha.isEmpty() && !t.Confirma()) falha = QStringLiteral("Não foi possível alterar o abastecimento!");
    }
    if (!falha.isEmpty()) {
        MsgBox(falha, kvt::ui::vbCritical, kIntegridade);
        return;
    }
    // Emptied after the commit, so a failure leaves the fuelling on its nozzle.
    bicos_->esvaziaSlot(index);
    // No cash entry was written for this payment, so the operator is taken to the cash screen.
    if (!dinheiro) mnuCaixaPista_Click();
}

// --- The list of unpaid fuellings -------------------------------------------------------------------

void TelaVendaAutomacao::PreparaGradeFila()
{
    // clear() drops the headers along with the cells, so they are set again on each use. The
    // column order is part of the key: chaveDaFila() reads the nozzle from column 0, the date from
    // 3 and the time from 4.
    MSFlexGrid->clear();
    MSFlexGrid->setColumnCount(5);
    MSFlexGrid->setRowCount(0);
    MSFlexGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Bico"), QStringLiteral("Produto"), QStringLiteral("Valor"), QStringLiteral("Data"), QStringLiteral("Hora")});
    const int larguras[] = {400, 2150, 1000, 1000, 800};   // twips
    // A pixel is 15 twips at 96 dots per inch, so 2150 becomes 143, the remainder being dropped.
    for (int c = 0; c < 5; ++c) MSFlexGrid->setColumnWidth(c, larguras[c] / 15);
}

// Opens the panel, asks for the order and loads the company's unpaid fuellings. The grid rows are
// just texts; the labels and the sale read the chosen fuelling from the database again.
void TelaVendaAutomacao::cmd_abastecimentos_nao_recebidos_Click()
{
    frm_fila_bico->setEnabled(true);
    frm_fila_bico->setVisible(true);
    frm_fila_bico->raise();
    lbl_fila_valor->clear();
    lbl_fila_litros->clear();
    lbl_fila_total->clear();
    // The list shows the net amount, with a missing discount counted as zero. The join with
    // Produto means that a fuelling whose product code has no row there is not listed.
    QString sql = QStringLiteral(
        R"(SELECT Movimento_Abastecimento.Bico, Produto.Nome,
 (Movimento_Abastecimento.[Valor Total] - COALESCE(Movimento_Abastecimento.[Valor do Desconto], 0)) AS [Valor Total],
 Movimento_Abastecimento.Data, Movimento_Abastecimento.Hora
 FROM Movimento_Abastecimento, Produto
 WHERE Movimento_Abastecimento.Empresa = ? AND Movimento_Abastecimento.Acerto = 0
 AND Movimento_Abastecimento.[Codigo do Produto] = Produto.Codigo)");
    kvt::db::Params parametros{gEmpresa};
    // With individual cash the operator sees his own fuellings plus those whose Tempo de
    // Abastecimento is the text '11111'. Condition and parameter are added together because the
    // values are matched to the question marks by position.
    if (motor_.cfg.caixaPistaIndividual) {
        sql += QStringLiteral(" AND (Movimento_Abastecimento.[Codigo do Funcionario] = ?"
                              " OR Movimento_Abastecimento.[Tempo de Abastecimento] = '11111')");
        parametros.emplace_back(motor_.operador.codigo);
    }
    // The answer picks one of two fixed texts for the ORDER BY, since a column name can't be
    // passed as a parameter. The default button is No, which sorts by nozzle.
    const bool porValor =
        MsgBox(QStringLiteral("Escolha SIM - Para ordernar abastecimentos pelo Valor.\r\n"
                              "Escolha NÃO - Para ordernar abastecimentos pelo Código da Bomba."),
               kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
               QStringLiteral("Abastecimentos NÃO Recebidos")) == kvt::ui::vbYes;
    sql += porValor ? QStringLiteral(" ORDER BY Movimento_Abastecimento.[Valor Total], Movimento_Abastecimento.Data, "
                                     "Movimento_Abastecimento.Hora")
                    : QStringLiteral(" ORDER BY Movimento_Abastecimento.Bico, Movimento_Abastecimento.Data, "
                                     "Movimento_Abastecimento.Hora");
    // Cleared before the query, so a failed one leaves an empty list and not the rows of an
    // earlier opening, which could still be chosen for sale.
    PreparaGradeFila();
    const auto rs = gConexao->AbreRecordset(sql, parametros);
    if (rs.failed()) {
        const QString agora = Format(kvt::clock::today(), QStringLiteral("dd/mm/yyyy")) + u' ' + textoHora(kvt::clock::time());
        CriaLogCupom(agora + QStringLiteral(" cmd_abastecimentos_nao_recebidos_Click: xFaseErro=5 - Erro=%1 - %2")
                                 .arg(gConexao->lastErrorNumber())
                                 .arg(rs.error()));
        CriaLogCupom(agora + u' ' + sql);
        MsgBox(QStringLiteral("Erro não identificado. cmd_abastecimentos_nao_recebidos_Click."), kvt::ui::vbCritical,
               QStringLiteral("Erro: cmd_abastecimentos_nao_recebidos_Click"));
        return;
    }
    // Hidden while it is filled, so that it is not repainted row by row; shown again once the
    // columns are adjusted.
    MSFlexGrid->setVisible(false);
    MSFlexGrid->setRowCount(rs.count());   // no blank row to choose
    auto celula = [this](int r, int c, const QString& t, Qt::Alignment a) {
        auto* item = new QTableWidgetItem(t);
        item->setTextAlignment(a | Qt::AlignVCenter);
        // The table takes ownership of the item and deletes it when it is cleared.
        MSFlexGrid->setItem(r, c, item);
    };
    for (int r = 0; r < rs.count(); ++r) {
        celula(r, 0, QString::number(rs.at(r, 0).toInt()), Qt::AlignHCenter);
        celula(r, 1, rs.at(r, 1).toString(), Qt::AlignLeft);
        celula(r, 2, Format(rs.at(r, 2).toCurrency(), QStringLiteral("##,###,##0.00")), Qt::AlignRight);
        celula(r, 3, textoData(rs.at(r, 3).toDate()), Qt::AlignHCenter);
        celula(r, 4, textoHora(rs.at(r, 4).toTime()), Qt::AlignHCenter);
    }
    kvt::shell::AjustaGrade(MSFlexGrid);
    // Selecting the first row makes the print button usable at once. It raises no click, so the
    // three labels stay empty until a row is clicked.
    if (rs.count() > 0) MSFlexGrid->setCurrentCell(0, 0);
    MSFlexGrid->setVisible(true);
    MSFlexGrid->setFocus();
}

namespace {
// Identifies a listed fuelling by nozzle, date and time; the company comes from gEmpresa at each
// lookup. valida stays false when no row is chosen, and the other fields must not be used then.
struct ChaveFila {
    bool valida = false;
    int bico = 0;
    QDate data;
    QTime hora;
};
ChaveFila chaveDaFila(const QTableWidget* g)
{
    const int r = g->currentRow();
    // currentRow() is -1 when nothing is selected, and a cell may have no item; both give an empty
    // text.
    auto texto = [&](int c) { return r >= 0 && g->item(r, c) ? g->item(r, c)->text() : QString(); };
    ChaveFila k;
    if (texto(0).isEmpty()) return k;
    k.valida = true;
    k.bico = texto(0).toInt();
    // Qt writes the month as MM, whereas Format() in textoData() takes mm: the two patterns
    // describe the same text.
    k.data = QDate::fromString(texto(3), QStringLiteral("dd/MM/yyyy"));
    k.hora = QTime::fromString(texto(4), QStringLiteral("HH:mm:ss"));
    return k;
}
}  // namespace

// Fills the labels with the unit price, litres and net total of the chosen row, read from the
// database because the first two are not in the grid. If the fuelling is gone a message is shown
// and the labels keep their earlier content.
void TelaVendaAutomacao::MostraAbastecimentoFila()
{
    const ChaveFila k = chaveDaFila(MSFlexGrid);
    if (!k.valida) return;
    cMovimentoAbastecimento a;
    if (!a.LocalizarCodigo(gEmpresa, k.data, k.hora, k.bico)) {
        MsgBox(QStringLiteral("Não foi possível localizar abastecimento"), kvt::ui::vbOKOnly, kIntegridade);
        return;
    }
    lbl_fila_valor->setText(Format(a.ValorUnitario, QStringLiteral("###,##0.000")));
    lbl_fila_litros->setText(Format(a.Quantidade, QStringLiteral("###,##0.000")));
    lbl_fila_total->setText(Format(a.ValorTotal - a.ValorDesconto, QStringLiteral("###,##0.00")));
}

void TelaVendaAutomacao::MSFlexGrid_Click() { MostraAbastecimentoFila(); }
void TelaVendaAutomacao::MSFlexGrid_DblClick() { MostraAbastecimentoFila(); }

// Sells the chosen fuelling through the same path as a nozzle button, from a slot built out of the
// stored row. The row is read again, so its figures are current even when the list has been open
// for a while.
void TelaVendaAutomacao::cmd_fila_ok_Click()
{
    const ChaveFila k = chaveDaFila(MSFlexGrid);
    if (k.valida) {
        cMovimentoAbastecimento a;
        if (!a.LocalizarCodigo(gEmpresa, k.data, k.hora, k.bico)) {
            MsgBox(QStringLiteral("Não foi possível localizar o abastecimento!"), kvt::ui::vbOKOnly, kIntegridade);
        } else {
            SlotBico s;
            s.estado = 6;
            s.produto = a.CodigoProduto;
            s.valorUnitario = a.ValorUnitario;
            s.quantidade = a.Quantidade;
            // Net of the discount, so a stored discount is already inside the item's price.
            // DescarregaAbastecimento() passes the gross total instead and gathers its discount on
            // the coupon.
            s.valorTotal = a.ValorTotal - a.ValorDesconto;
            s.bico = a.Bico;
            s.data = a.Data;
            s.hora = a.Hora;
            s.tempoAbastecimento = a.TempoAbastecimento;
            // Nozzles count from 1 and slots from 0, so nozzle 3 is slot 2.
            const int indice = a.Bico - 1;
            // The range of the index is tested last, because a nozzle without a slot can still be
            // sold from the list; it just has nothing to empty. The earlier two conditions must
            // hold first, or the slot would lose a fuelling that is not settled.
            if (lancaAbastecimento(s, QStringLiteral("FILA")) &&
                marcaAbastecimento(s.data, s.hora, s.bico, item_.linha().NumeroCupom, QStringLiteral("CF")) && indice >= 0 &&
                indice < kMaximoBicos) {
                // The next read shows the nozzle's newest unpaid fuelling again.
                bicos_->esvaziaSlot(indice);
            }
        }
    }
    // Closes the panel in every case, with no row chosen or a refused item too. The list must be
    // opened again to show what is still unpaid.
    cmd_fila_sair_Click();
}

void TelaVendaAutomacao::cmd_fila_sair_Click()
{
    frm_fila_bico->setEnabled(false);
    frm_fila_bico->setVisible(false);
    if (txt_produto->isEnabled()) txt_produto->setFocus();
}

// --- Unloading a nozzle ---------------------------------------------------------------------------

void TelaVendaAutomacao::cmdDescarregar_Click()
{
    // Recorded when the panel opens, so an attempt given up later leaves its trace as well.
    GravaAuditoria(1, motor_.pol().formulario, 23,
                   cmdDescarregar->toolTip() + QStringLiteral(" Func.:") + motor_.operador.nome);
    frmDescarregar->setEnabled(true);
    frmDescarregar->setVisible(true);
    frmDescarregar->raise();
    // No nozzle is preselected: the operator has to choose one, as cmdOkDescarregar_Click()
    // refuses an index below 0.
    cboBico->setCurrentIndex(-1);
    txtQuantidadeDescarregamento->clear();
    cboBico->setFocus();
}

void TelaVendaAutomacao::cmdOkDescarregar_Click()
{
    if (cboBico->currentIndex() < 0) {
        MsgBox(QStringLiteral("Selecione um bico a ser descarregado."), kvt::ui::vbOKOnly, QStringLiteral("Atenção!"));
        cboBico->setFocus();
        return;
    }
    // toInt() gives 0 for an empty or non-numeric text, so this test refuses those together with
    // zero and negative numbers.
    if (txtQuantidadeDescarregamento->text().trimmed().toInt() <= 0) {
        MsgBox(QStringLiteral("Informe a quantidade de abastecimento a ser descarregado."), kvt::ui::vbOKOnly,
               QStringLiteral("Atenção!"));
        txtQuantidadeDescarregamento->setFocus();
        return;
    }
    DescarregaAbastecimento();
    // Closes the panel whatever the unloading achieved, including when it sold fewer fuellings
    // than asked.
    cmdCancelarDescarregar_Click();
}

void TelaVendaAutomacao::cmdCancelarDescarregar_Click()
{
    frmDescarregar->setEnabled(false);
    frmDescarregar->setVisible(false);
    if (cmd_bico[0]->isEnabled()) cmd_bico[0]->setFocus();
}

void TelaVendaAutomacao::cboBico_KeyPress(int& k)
{
    if (k != 13) return;
    // k is passed by reference, and setting it to 0 swallows the Enter, so the control does not
    // handle the key as well. The three key handlers of this panel lead from the nozzle to the
    // quantity, the discount and the Ok button.
    k = 0;
    txtQuantidadeDescarregamento->setFocus();
}

void TelaVendaAutomacao::txtQuantidadeDescarregamento_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        chkDesconto->setFocus();
        return;
    }
    // Keys other than Enter go through the filter, which can change k because it receives it by
    // reference.
    FiltraTeclaNumero(k);
}

void TelaVendaAutomacao::chkDesconto_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    cmdOkDescarregar->setFocus();
}

// Sells up to the requested number of a nozzle's unpaid fuellings, oldest first. A fuelling that
// fails is passed over without being counted: asked for 2 with 4 waiting and the second refused,
// the loop sells the first and the third and stops with contador at 2.
void TelaVendaAutomacao::DescarregaAbastecimento()
{
    // The nozzle number is the data attached to the entry, which need not match its position in
    // the box.
    const int bico = cboBico->currentData().toInt();
    const int quantidade = txtQuantidadeDescarregamento->text().trimmed().toInt();
    const bool desconto = chkDesconto->isChecked();
    // A coupon not yet open starts without an unloading discount.
    if (!motor_.cupom.aberto()) motor_.cupom.descontoDescarregamento = Currency();
    // Only the keys are collected here. Each fuelling is read again when its turn comes, because
    // printing the earlier ones takes time and another till may have sold it by then.
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Data, Hora, Bico FROM Movimento_Abastecimento"
                                                           " WHERE Empresa = ? AND Bico = ? AND Acerto = 0"
                                                           " ORDER BY Data, Hora"),
                                            {gEmpresa, bico});
    auto logItem = [&](const QString& prefixo, const cMovimentoAbastecimento& a) {
        CriaLogCupom(prefixo + QString::number(a.Bico) + QStringLiteral(" - Quantidade=") + a.Quantidade.toString() +
                     QStringLiteral(" - Valor Total=") + a.ValorTotal.toString() + QStringLiteral(" - ECF=") +
                     QString::number(motor_.cupom.numero) + QStringLiteral(" - Hora do Abastecimento=") + textoHora(a.Hora));
    };
    if (rs.failed()) {
        CriaLogCupom(QStringLiteral("Cupom Fiscal: ERRO DescarregaAbastecimento - Bico=") + QString::number(bico));
        MsgBox(QStringLiteral("Erro na Rotina: DescarregaAbastecimento"), kvt::ui::vbOKOnly, QStringLiteral("Erro Desconhecido"));
        return;
    }
    int contador = 0;
    // Ends at whichever comes first, the requested number or the end of the list, so asking for
    // more than there is unloads them all.
    for (int r = 0; r < rs.count() && contador < quantidade; ++r) {
        const QDate data = rs.at(r, 0).toDate();
        const QTime hora = rs.at(r, 1).toTime();
        cMovimentoAbastecimento a;
        if (!a.LocalizarCodigo(gEmpresa, data, hora, bico)) {
            MsgBox(QStringLiteral("Não foi possível localizar o abastecimento!"), kvt::ui::vbOKOnly, kIntegridade);
            continue;
        }
        Currency descontoItem;
        if (desconto) {
            cBomba b;
            cCombustivel c;
            // Each failed lookup shows a message and leaves descontoItem at zero; the fuelling is
            // still unloaded, at its full price.
            if (!b.LocalizarCodigo(gEmpresa, a.Bico)) {
                MsgBox(QStringLiteral("Não foi possível localizar o bico %1.").arg(a.Bico), kvt::ui::vbOKOnly, kIntegridade);
            } else if (!c.LocalizarCodigo(gEmpresa, b.TipoCombustivel)) {
                MsgBox(QStringLiteral("Não foi possível localizar o combustível ") + b.TipoCombustivel + u'.', kvt::ui::vbOKOnly,
                       kIntegridade);
            } else if (b.PrecoCusto < c.PrecoVenda && c.PrecoVenda < b.PrecoVenda) {
                descontoItem = (a.ValorTotal - c.PrecoVenda * a.Quantidade).round(2, Rounding::HalfAwayFromZero);
            } else {
                CriaLogCupom(QStringLiteral("Cupom Fiscal (Combustível Inexistente): Combustivel.PrecoMedio=") +
                             c.PrecoVenda.toString() + QStringLiteral(" - Bomba.PrecoVenda=") + b.PrecoVenda.toString());
            }
        }
        SlotBico s;
        s.estado = 6;
        s.produto = a.CodigoProduto;
        s.valorUnitario = a.ValorUnitario;
        s.quantidade = a.Quantidade;
        // The gross total, since the discount is kept apart in
        // motor_.cupom.descontoDescarregamento.
        s.valorTotal = a.ValorTotal;
        s.bico = a.Bico;
        s.data = a.Data;
        s.hora = a.Hora;
        s.tempoAbastecimento = a.TempoAbastecimento;
        logItem(QStringLiteral("Cupom Fiscal: Descarregando bico="), a);
        // Settled only when the item was printed and saved; a refused item leaves it open.
        if (!lancaAbastecimento(s, QStringLiteral("DESC."))) continue;
        // Added after the item went through, so a refused one brings no discount. The sum grows
        // with each fuelling, and over several unloadings into the same open coupon.
        motor_.cupom.descontoDescarregamento += descontoItem;
        marcaAbastecimento(a.Data, a.Hora, a.Bico, item_.linha().NumeroCupom, QStringLiteral("CP"));
        ++contador;
    }
    // Hides the list from which the unloading was started, as its rows no longer match what is
    // unpaid. The unloading panel itself is closed by the caller.
    frm_fila_bico->setEnabled(false);
    frm_fila_bico->setVisible(false);
    if (cmd_bico[0]->isEnabled()) cmd_bico[0]->setFocus();
}

// --- Archive of settled fuellings -----------------------------------------------------------------

void TelaVendaAutomacao::BaixaAbastecimentoAcertado()
{
    // Limited to 10000 rows a call, oldest first, so a long backlog is worked off over several
    // calls. Today's fuellings stay in the live table.
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Data, Hora, Bico FROM Movimento_Abastecimento"
                                                           " WHERE Empresa = ? AND Acerto = 1 AND Data < ?"
                                                           " ORDER BY Data, Hora LIMIT 10000"),
                                            {gEmpresa, kvt::clock::today()});
    if (rs.failed()) {
        CriaLogCupom(QStringLiteral("Erro BaixaAbastecimentoAcertado: Erro=%1 - %2").arg(gConexao->lastErrorNumber()).arg(rs.error()));
        return;
    }
    for (int r = 0; r < rs.count(); ++r) {
        // The time is part of the key, so a row without one can't be looked up and stays where it
        // is.
        if (rs.at(r, 1).isNull()) continue;
        const QDate data = rs.at(r, 0).toDate();
        const QTime hora = rs.at(r, 1).toTime();
        const int bico = rs.at(r, 2).toInt();
        const QString chave = QStringLiteral("Data=") + textoData(data) + QStringLiteral(" - Hora=") + textoHora(hora) +
                              QStringLiteral(" - Bico=") + QString::number(bico);
        // The fuelling read again under its lock, in the transaction that archives it: the archive
        // copies the row as stored, and one another till took back or removed meanwhile stays.
        kvt::db::Transacao t(*gConexao);
        cMovimentoAbastecimento a;
        // aberta() is tested first, since the locked read needs an open transaction. Each row has
        // its own transaction, so one that fails does not undo those archived before it.
        if (!t.aberta() || !a.LocalizarCodigoParaAtualizar(gEmpresa, bico, data, hora)) {
            CriaLogCupom(QStringLiteral("Erro BaixaAbastecimentoAcertado: abastecimento não encontrado. ") + chave);
            continue;
        }
        if (!a.Acerto) continue;
        CriaLogCupom(QStringLiteral("BaixaAbastecimentoAcertado: Lendo registro na Baixa. ") + chave);
        cBaixaAbastecimento b;
        // An archive row with the same key and quantity means that the copy was made earlier, so
        // only the live row is removed. With another quantity the difference is logged and the
        // code goes on to the copy below.
        if (b.LocalizarCodigo(gEmpresa, bico, data, hora)) {
            CriaLogCupom(QStringLiteral("BaixaAbastecimentoAcertado: Registro encontrado na baixa ") + chave);
            CriaLogCupom(QStringLiteral("BaixaAbastecimentoAcertado: Registro encontrado na baixa BaixaAbastecimento.Quantidade=") +
                         b.Quantidade.toString() + QStringLiteral(" - MovimentoAbastecimento.Quantidade=") + a.Quantidade.toString());
            if (b.Quantidade == a.Quantidade) {
                if (!(a.Excluir(gEmpresa, data, hora, bico) && t.Confirma()))
                    CriaLogCupom(QStringLiteral("Erro BaixaAbastecimentoAcertado: Baixa Existente. Erro ao excluir abastecimento. ") +
                                 chave);
                continue;
            }
            CriaLogCupom(QStringLiteral("Erro BaixaAbastecimentoAcertado: Baixa Existente e quantidade diferente. "
                                        "BaixaAbastecimento.Quantidade=") +
                         b.Quantidade.toString() + QStringLiteral(" - MovimentoAbastecimento.Quantidade=") + a.Quantidade.toString() +
                         QStringLiteral(" - Hora=") + textoHora(hora) + QStringLiteral(" - Bico=") + QString::number(bico));
        }
        cBaixaAbastecimento copia;
// The column list of the live record expands this macro once per column, giving one copiaCampo()
// line for each. A column added to that list is therefore copied too, and the build fails until
// the archive record has a field of the same name.
#define KVT_COPIA_ABASTECIMENTO(nome, tipo, coluna, n) copiaCampo(copia.nome, a.nome);
        KVT_COLUNAS_cMovimentoAbastecimento(KVT_COPIA_ABASTECIMENTO)
#undef KVT_COPIA_ABASTECIMENTO
        copia.DataBaixa = kvt::clock::today();
        copia.HoraBaixa = kvt::clock::time();
        // The copy and the removal of the live row go together: a fuelling is never in both or in neither.
        bool incluida = copia.Incluir();
        // The && keeps the live row when the copy could not be inserted. If the removal then
        // fails, Cancela() takes the inserted copy back as well.
        bool excluida = incluida && a.Excluir(gEmpresa, data, hora, bico);
        if (!(incluida && excluida && t.Confirma())) t.Cancela();
        else incluida = excluida = true;
        if (!incluida)
            CriaLogCupom(QStringLiteral("Erro BaixaAbastecimentoAcertado: Erro ao incluir baixa de abastecimento. ") + chave);
        else if (!excluida)
            CriaLogCupom(QStringLiteral("Erro BaixaAbastecimentoAcertado : Erro ao excluir abastecimento. ") + chave);
    }
}

// --- The operator's own cash ----------------------------------------------------------------------

bool TelaVendaAutomacao::confereCaixaOperador()
{
    // Without individual cash there is nothing to check and the login goes on.
    if (!motor_.cfg.caixaPistaIndividual) return true;
    cFuncionarioPonto ponto;
    // Sets the movement type for the rest of the session: 3 when the operator has a record in
    // cFuncionarioPonto, else 2. It must be set before the call below, which searches and opens
    // the cash by this type.
    motor_.tipoMovimento = ponto.LocalizarCodigo(gEmpresa, motor_.operador.codigo) ? 3 : 2;
    return VerificaCaixaFuncionario(kvt::clock::today());
}

// Answers whether the operator may work with a cash of the given day: true when his is open or has
// just been opened. The automation program has to answer before the cash record is created, so a
// till that can't reach it opens none.
bool TelaVendaAutomacao::VerificaCaixaFuncionario(const QDate& data)
{
    const int operador = motor_.operador.codigo;
    const int tipo = motor_.tipoMovimento;
    cAberturaCaixa caixa;
    // Searched without a period, so a cash of his in whichever period of that day is found.
    if (caixa.LocalizarCaixaFuncionario(gEmpresa, data, QStringLiteral("NF"), 1, tipo, operador)) {
        // A closing date that is not valid means that the cash is still open.
        if (!caixa.DataFechamento.isValid()) return true;
        MsgBox(QStringLiteral("Este funcionário está com o caixa de hoje fechado.\nData do Fechamento=") +
                   Format(caixa.DataFechamento, QStringLiteral("dd/mm/yyyy")) + QStringLiteral("\nHora do Fechamento=") +
                   textoHora(caixa.HoraFechamento),
               kvt::ui::vbOKOnly, QStringLiteral("Operação Negada!"));
        // With his cash closed, the operator keeps the functions menu for the cash closing, while
        // the six entries of the list and the administration menu are switched off.
        mnuFuncao->setEnabled(true);
        for (QAction* a : {mnuTCS, mnuCancelaCartao, mnuLancamentoEncerrante, mnuMudaProximoTurno, mnuPontoFuncionario, mnuReducaoZ})
            a->setEnabled(false);
        mnuFechamentoCaixa->setEnabled(true);
        mnuFuncaoADM->setEnabled(false);
        return false;
    }
    int periodo = motor_.periodoVenda;
    // Type 3 keeps the engine's current period and is not asked. The others must type a number
    // from 1 to 4.
    if (tipo != 3) {
        bool numero = false;
        periodo = kvt::ui::InputBox(QStringLiteral("Informe número do período que deseja abrir."), QStringLiteral("Período à Abrir!"))
                      .trimmed()
                      .toInt(&numero);
        // A cancelled box gives an empty text, which toInt() reports as no number, so it is
        // refused like a wrong period. The password is cleared and the identification shown again
        // for a new attempt.
        if (!numero || periodo <= 0 || periodo > 4) {
            MsgBox(QStringLiteral("O período informado não é válido."), kvt::ui::vbOKOnly, QStringLiteral("Período Inválido!"));
            txt_senha_ponto->clear();
            txt_senha_ponto->setFocus();
            MostraIdentificacaoFuncionario();
            return false;
        }
    }
    if (caixa.LocalizarCodigo(gEmpresa, data, QStringLiteral("NF"), periodo, 1, tipo, operador)) {
        MsgBox(QStringLiteral("Já existe um caixa no período informado."), kvt::ui::vbOKOnly, QStringLiteral("Período Inválido!"));
        return false;
    }
    cCartaoAbastecimento cartao;
    // Checked before the question, because without a badge the opening could not go on; the badge
    // number is also what the automation receives below.
    if (!cartao.LocalizarFuncionario(gEmpresa, operador)) {
        MsgBox(QStringLiteral("Este funcionário não tem cartão de abastecimento vinculado."), kvt::ui::vbCritical, kIntegridade);
        return false;
    }
    if (MsgBox(QStringLiteral("O Caixa não encontra-se aberto!\nDeseja abrir agora?"), kvt::ui::vbYesNo | kvt::ui::vbQuestion,
               QStringLiteral("Abertura de Caixa!")) != kvt::ui::vbYes)
        return false;
    const QString marca = motor_.cfg.marcaAutomacao;
    // Shows the message and returns false, so each failed call can report and leave in one return
    // statement.
    auto semResposta = [](const QString& programa) {
        MsgBox(QStringLiteral("Não foi possível comunicar com o progama ") + programa + u'.', kvt::ui::vbCritical,
               QStringLiteral("Erro de Automação!"));
        return false;
    };
    // In this case the operator's badge is registered with the automation in place of the
    // activation message sent further down.
    if (marca == u"COMPANY" && siteSetting(QStringLiteral("CartaoRfidNaAbertura"))) {
        if (!ComunicaAutomacaoVarnetoBD(QStringLiteral("INCLUI CARTAO RFID"), cartao.Cartao + QStringLiteral("|@|"), &cartao))
            return semResposta(QStringLiteral("AutoVarnetoCompany"));
        return motor_.CriaAberturaCaixa(2, periodo);
    }
    // Names the program for the message if it gives no answer. A brand that is not among the three
    // ends here with false and no message, and no cash is opened.
    QString programa;
    if (marca == u"EZTECH") programa = QStringLiteral("AutoVarnetoEZ");
    else if (marca == u"HOROUSTECH") programa = QStringLiteral("AutoVarnetoHorousTech");
    else if (marca == u"COMPANY") programa = QStringLiteral("AutoVarnetoCompany");
    else return false;
    if (!ComunicaAutomacaoVarnetoBD(QStringLiteral("AUTOMACAO ATIVADA"), QStringLiteral("|@|"))) return semResposta(programa);
    return motor_.CriaAberturaCaixa(tipo, periodo);
}

void TelaVendaAutomacao::mnuCaixaPista_Click() { AbreCaixaPista(); }

// Opens the forecourt cash screen, first offering to create the cash if none is open. The screen
// receives its context through the global gStringChamada.
void TelaVendaAutomacao::AbreCaixaPista()
{
    motor_.BuscaLiberacaoPeriodo();
    GravaAuditoria(1, motor_.pol().formulario, 23, mnuCaixaPista->text() + QStringLiteral(" Func.:") + motor_.operador.nome);
    const bool individual = motor_.cfg.caixaPistaIndividual;
    const int tipo = motor_.tipoMovimento;
    cAberturaCaixa caixa;
    // With individual cash the search goes by operator and leaves the period out; otherwise it
    // goes by the current period and leaves the operator out.
    const bool aberto = individual ? caixa.LocalizarCaixaFuncionario(gEmpresa, motor_.cupom.data, QStringLiteral("NF"), 1, tipo,
                                                                      motor_.operador.codigo)
                                   : caixa.ExisteCaixaAberto(gEmpresa, motor_.cupom.data, QStringLiteral("NF"),
                                                             motor_.periodoVenda, 1, tipo);
    if (!aberto) {
        if (MsgBox(QStringLiteral("O Caixa não encontra-se aberto!\nDeseja abrir agora?"), kvt::ui::vbYesNo | kvt::ui::vbQuestion,
                   QStringLiteral("Abertura de Caixa!")) == kvt::ui::vbYes) {
            motor_.CriaAberturaCaixa(tipo, motor_.periodoVenda);
        } else {
            // 112 sets all three icon bits (112 & 0x70 is 112), which matches no icon case in
            // QtUi::messageBox(), and 112 & 7 is 0: a box without icon and with a single OK
            // button.
            MsgBox(QStringLiteral("O Caixa atual não foi aberto!\nNão será possível acessar o caixa sem antes abri-lo?"), 112,
                   QStringLiteral("Caixa Inexistente!"));
            return;
        }
    }
    // An individual cash found open may belong to an earlier period, so its own period is used.
    // One created just now was never loaded into caixa, and the engine's period, with which it was
    // created, applies.
    const int periodo = individual && aberto ? caixa.Periodo : motor_.periodoVenda;
    const int tipoCaixa = individual ? 2 : (tipo == 3 ? 3 : 2);
    // The fields are recognised by position, each closed by "|@|": date, period, cash type, a
    // fixed 1, operator and "NF". A change in their order or number must be matched by whatever
    // reads this text.
    gStringChamada = Format(motor_.cupom.data, QStringLiteral("dd/mm/yyyy")) + QStringLiteral("|@|") + QString::number(periodo) +
                     QStringLiteral("|@|") + QString::number(tipoCaixa) + QStringLiteral("|@|1|@|") +
                     QString::number(motor_.operador.codigo) + QStringLiteral("|@|NF|@|");
    // These two calls write log lines; no port is closed here.
    CriaLogCupom(QStringLiteral("Bematech_FI_FechaPortaSerial"));
    CriaLogCupom(QStringLiteral("Bematech_FI_FechaPortaSerial - BemaRetorno=1"));
    GravaKvtNetCadastroIni(QStringLiteral("MovimentoCaixaPista"));
}

// --- The badge reader -----------------------------------------------------------------------------

void TelaVendaAutomacao::entraCodigoFuncionario()
{
    // Opens the badge reader when a port is configured and the cash is individual. The isOpen()
    // test makes a repeated entry into the field harmless while the reader is already waiting.
    if (motor_.cfg.portaLeitorRfid <= 0 || !motor_.cfg.caixaPistaIndividual || MSCommIdentFid->isOpen()) return;
    MSCommIdentFid->setPortName(kvt::shell::frm_identificacao::nomePorta(motor_.cfg.portaLeitorRfid));
    MSCommIdentFid->setBaudRate(QSerialPort::Baud9600);
    MSCommIdentFid->setDataBits(QSerialPort::Data8);
    MSCommIdentFid->setParity(QSerialPort::NoParity);
    MSCommIdentFid->setStopBits(QSerialPort::OneStop);
    MSCommIdentFid->setFlowControl(QSerialPort::NoFlowControl);
    // A port that does not open is only logged: the operator can still type his code and password.
    if (!MSCommIdentFid->open(QIODevice::ReadOnly)) {
        CriaLogCupom(QStringLiteral("Leitor RFID: porta %1 não abriu - ").arg(motor_.cfg.portaLeitorRfid) +
                     MSCommIdentFid->errorString());
        return;
    }
    // Throws away bytes that were waiting from before, which would otherwise join the first badge
    // and give it a wrong length.
    MSCommIdentFid->clear(QSerialPort::Input);
    // A frame of 23 bytes takes about 24 ms at 9600 baud with 10 bits a byte, so a pass of the
    // badge usually lies complete in the buffer at the next tick.
    TimerIdentFid.setInterval(500);
    TimerIdentFid.setEnabled(true);
}

void TelaVendaAutomacao::saiCodigoFuncionario()
{
    if (MSCommIdentFid->isOpen()) fechaLeitor();
}

void TelaVendaAutomacao::fechaLeitor()
{
    // The timer stops first, so no tick comes for a port that is being closed.
    TimerIdentFid.setEnabled(false);
    if (MSCommIdentFid->isOpen()) MSCommIdentFid->close();
}

void TelaVendaAutomacao::TimerIdentFid_Timer()
{
    if (!MSCommIdentFid->isOpen()) return;
    // With a timeout of 0 it does not wait, so the screen is not held up; it only fetches what has
    // already arrived.
    MSCommIdentFid->waitForReadyRead(0);
    const QByteArray lido = MSCommIdentFid->readAll();
    if (lido.isEmpty()) return;
    // Half a frame or two passes in one tick are refused by their length. readAll() has already
    // emptied the buffer and the port stays open, so the operator can simply pass the badge again.
    if (lido.size() != kTamanhoQuadroCracha) {
        // The frame is never shown: it carries the badge id.
        MsgBox(QStringLiteral("Leitura do cartão não reconhecida.\r\nTamanho=%1").arg(lido.size()));
        return;
    }
    // One good frame is enough. The reader is closed before the login runs, so no further badge is
    // read while it is under way.
    fechaLeitor();
    const QString id = QString::fromLatin1(lido.mid(3, 16));
    cCartaoAbastecimento cartao;
    // An unknown badge ends quietly with the reader closed; it listens again after the next
    // entraCodigoFuncionario().
    if (!cartao.LocalizarCartao(gEmpresa, id)) return;
    const int codigo = cartao.CodigoFuncionario;
    txt_funcionario_ponto->setText(QString::number(codigo));
    dtcboFuncionario->setCurrentIndex(dtcboFuncionario->findData(codigo));
    motor_.codigoDigitado = txt_funcionario_ponto->text();
    cFuncionario f;
    cUsuario u;
    // The order matters: the user is looked up by the code in f, which the test before it loads.
    // If one of the four fails the code stays in the field and the focus goes to the password, so
    // the login can be finished by hand.
    if (dtcboFuncionario->currentIndex() < 0 || !f.LocalizarCodigo(gEmpresa, codigo) || !u.LocalizarCodigo(f.CodigoUsuario) ||
        motor_.LocalizaFuncionario(codigo) != MotorVenda::ResultadoEmpregado::Encontrado) {
        txt_senha_ponto->setFocus();
        return;
    }
    // The badge identifies the operator: his password is neither typed nor read back.
    identificadoPorCracha_ = true;
    // The flag is true for the length of this call alone, so a later confirmation by hand does not
    // count as identified by badge.
    cmd_ok_ponto_Click();
    identificadoPorCracha_ = false;
}

}  // namespace kvt::pos
