/*
 * Runs the cheque entry screen, which keeps the cheque table and the cash entry posted from it in
 * step. Activation loads the company's settings and lists, then shows its last cheque or enters
 * one of two call modes: a bill being settled or a request from the forecourt cash. MostraRegistro
 * copies cheque_ to the fields and remembers its stored key, which saving and deleting use later.
 * Writing follows a fixed order: lock, compare with the stored row, withdraw the old cash entry,
 * post the new one, write the cheque. Messages raised on the way wait in avisos_ until a cheque is
 * shown again.
 */
#include "cheques/movimento_cheque.h"

#include "cheques/navegacao_cheque.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cConfiguracao.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cFuncionario.h"
#include "records/cParametro.h"
#include "records/reprocesso.h"
#include "shell/kvt_caixa_data.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_chamada_caixa_pista.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>
#include <utility>

namespace kvt::cheques {

using kvt::shell::Campo;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {

const QString kValorCheque = QStringLiteral("###,##0.00");
const QString kDataCheque = QStringLiteral("dd/mm/yyyy");

// The value of the leading digits of a text (0 when it starts otherwise).
qint64 valorInicial(const QString& t)
{
    // Stops at the first character that is not a digit: 123x gives 1, 12, 123 and ends, while x123
    // gives 0. The callers treat zero or less as a missing number.
    qint64 v = 0;
    for (QChar c : t.trimmed()) {
        if (!c.isDigit()) break;
        v = v * 10 + c.digitValue();
    }
    return v;
}

QString dataTexto(const QDate& d) { return d.isValid() ? Format(d, kDataCheque) : QString(); }

}  // namespace

// Builds the fields, lays them out, fills the lists and connects the events, in that order. The
// handlers at the end are bound to widget pointers, the boxes of frmCodigoBarra included, so those
// widgets must exist by then.
movimento_cheque::movimento_cheque(QWidget* parent) : TelaCadastro(QStringLiteral("movimento_cheque"), parent)
{
    setWindowTitle(QStringLiteral("Movimentação de Cheques"));
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    auto combo = [this](const char* nome) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    txtDataEmissao = Campo(frm_dados, "txtDataEmissao");
    cbo_periodo = combo("cbo_periodo");
    cbo_tipo_movimento = combo("cbo_tipo_movimento");
    cboIlha = combo("cboIlha");
    txtDataCustodia = Campo(frm_dados, "txtDataCustodia");
    txtValor = Campo(frm_dados, "txtValor");
    txtDataVencimento = Campo(frm_dados, "txtDataVencimento");
    txtCpfCnpj = Campo(frm_dados, "txtCpfCnpj");
    txt_conta = Campo(frm_dados, "txt_conta");
    txtBanco = Campo(frm_dados, "txtBanco");
    txtAgencia = Campo(frm_dados, "txtAgencia");
    txt_cheque = Campo(frm_dados, "txt_cheque");
    txt_emitente = Campo(frm_dados, "txt_emitente");
    txt_telefone = Campo(frm_dados, "txt_telefone");
    txt_funcionario = Campo(frm_dados, "txt_funcionario");
    dtcboFuncionario = combo("dtcboFuncionario");
    const std::pair<QLineEdit*, int> tamanhos[] = {{txtDataEmissao, 10}, {txtDataCustodia, 10}, {txtValor, 10},
                                                   {txtDataVencimento, 10}, {txtCpfCnpj, 20}, {txt_conta, 10},
                                                   {txtBanco, 3}, {txtAgencia, 4}, {txt_cheque, 6},
                                                   {txt_emitente, 40}, {txt_telefone, 15}, {txt_funcionario, 3}};
    // QLineEdit cuts text set by code to these lengths too, so the formatted forms have to fit:
    // 999.999,99 takes the 10 characters of the value, and a CNPJ with its punctuation takes 18 of
    // 20.
    for (const auto& [campo, tamanho] : tamanhos) campo->setMaxLength(tamanho);
    txtValor->setAlignment(Qt::AlignRight);
    for (QLineEdit* data : {txtDataEmissao, txtDataCustodia, txtDataVencimento}) data->setMinimumWidth(100);
    txtCpfCnpj->setMinimumWidth(150);
    kvt::shell::LarguraDoTexto(txtValor, QStringLiteral("999.999,99"));
    lbl_total = new QLabel(this);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setFrameShape(QFrame::Panel);
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_total->setMinimumWidth(120);

    auto* grade = new QGridLayout(frm_dados);
    int linha = 0;
    int coluna = 0;
    // Places a label and its field in a grid of eight columns and starts a new row when they are
    // full. A normal pair takes two columns, so four fit in a row; a width of 3 makes the pair
    // take four.
    auto rotulo = [&](const QString& texto, QWidget* campo, int largura = 1) {
        auto* r = new QLabel(texto, frm_dados);
        r->setBuddy(campo);
        grade->addWidget(r, linha, coluna);
        grade->addWidget(campo, linha, coluna + 1, 1, largura);
        coluna += 1 + largura;
        if (coluna >= 8) {
            coluna = 0;
            ++linha;
        }
    };
    rotulo(QStringLiteral("Data de emissão"), txtDataEmissao);
    rotulo(QStringLiteral("Período"), cbo_periodo);
    rotulo(QStringLiteral("Tipo de movimento"), cbo_tipo_movimento);
    rotulo(QStringLiteral("Ilha"), cboIlha);
    rotulo(QStringLiteral("&Data da Custódia"), txtDataCustodia);
    rotulo(QStringLiteral("&Valor do cheque"), txtValor);
    rotulo(QStringLiteral("D&ata do vencimento"), txtDataVencimento);
    rotulo(QStringLiteral("Cp&f / Cnpj"), txtCpfCnpj);
    rotulo(QStringLiteral("&Número da conta"), txt_conta);
    rotulo(QStringLiteral("Código do banco"), txtBanco);
    rotulo(QStringLiteral("Código da agência"), txtAgencia);
    rotulo(QStringLiteral("Nú&mero do cheque"), txt_cheque);
    rotulo(QStringLiteral("No&me do emitente"), txt_emitente, 3);
    rotulo(QStringLiteral("&Telefone"), txt_telefone, 3);
    rotulo(QStringLiteral("&Funcionário"), txt_funcionario);
    grade->addWidget(dtcboFuncionario, linha, coluna, 1, 8 - coluna);
    ++linha;
    frmCodigoBarra = new QuadroCodigoBarra(frm_dados);
    grade->addWidget(frmCodigoBarra, ++linha, 0, 1, 8);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Total"), this));
    total->addWidget(lbl_total);
    areaCampos()->addWidget(frm_dados);
    areaCampos()->addLayout(total);

    // The position in the list is the period minus one. MostraRegistro and BuscaProximoCaixa
    // select by position, so both rely on this order and on there being no gaps.
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    cbo_tipo_movimento->addItem(QStringLiteral("1 - Caixa de Combustíveis"), 1);
    cbo_tipo_movimento->addItem(QStringLiteral("2 - Caixa de Óleos/Diversos"), 2);
    cbo_tipo_movimento->addItem(QStringLiteral("3 - Cheque Inclusão"), 3);
    CarregaListasEmpresa();
    for (QComboBox* l : {cbo_periodo, cbo_tipo_movimento}) l->setCurrentIndex(-1);
    usuarioLancamento_ = gUsuario;
    setAlteracaoEmDuasLinhas(true);

    eventos()
        .activate([this] { Form_Activate(); })
        .unload([this](int& cancela) { Form_Unload(cancela); })
        .deactivate([this] { Form_Deactivate(); })
        .keyPress(cmd_novo, [this](int& k) { cmd_novo_KeyPress(k); })
        .gotFocus(txtDataEmissao, [this] { txtDataEmissao_GotFocus(); })
        .keyPress(txtDataEmissao, [this](int& k) { txtDataEmissao_KeyPress(k); })
        .lostFocus(txtDataEmissao, [this] { txtDataEmissao_LostFocus(); })
        .keyPress(cbo_periodo, [this](int& k) { cbo_periodo_KeyPress(k); })
        .keyPress(cbo_tipo_movimento, [this](int& k) { cbo_tipo_movimento_KeyPress(k); })
        .keyPress(cboIlha, [this](int& k) { cboIlha_KeyPress(k); })
        .gotFocus(txtDataCustodia, [this] { txtDataCustodia_GotFocus(); })
        .keyPress(txtDataCustodia, [this](int& k) { txtDataCustodia_KeyPress(k); })
        .lostFocus(txtDataCustodia, [this] { txtDataCustodia_LostFocus(); })
        .gotFocus(txtValor, [this] { txtValor_GotFocus(); })
        .keyPress(txtValor, [this](int& k) { txtValor_KeyPress(k); })
        .lostFocus(txtValor, [this] { txtValor_LostFocus(); })
        .gotFocus(txtDataVencimento, [this] { txtDataVencimento_GotFocus(); })
        .keyPress(txtDataVencimento, [this](int& k) { txtDataVencimento_KeyPress(k); })
        .lostFocus(txtDataVencimento, [this] { txtDataVencimento_LostFocus(); })
        .gotFocus(txtCpfCnpj, [this] { txtCpfCnpj_GotFocus(); })
        .keyPress(txtCpfCnpj, [this](int& k) { txtCpfCnpj_KeyPress(k); })
        .lostFocus(txtCpfCnpj, [this] { txtCpfCnpj_LostFocus(); })
        .gotFocus(txt_conta, [this] { txt_conta_GotFocus(); })
        .keyPress(txt_conta, [this](int& k) { txt_conta_KeyPress(k); })
        .lostFocus(txt_conta, [this] { txt_conta_LostFocus(); })
        .gotFocus(txtBanco, [this] { txtBanco_GotFocus(); })
        .keyPress(txtBanco, [this](int& k) { txtBanco_KeyPress(k); })
        .gotFocus(txtAgencia, [this] { txtAgencia_GotFocus(); })
        .keyPress(txtAgencia, [this](int& k) { txtAgencia_KeyPress(k); })
        .keyPress(txt_cheque, [this](int& k) { txt_cheque_KeyPress(k); })
        .lostFocus(txt_cheque, [this] { txt_cheque_LostFocus(); })
        .gotFocus(txt_emitente, [this] { txt_emitente_GotFocus(); })
        .keyPress(txt_emitente, [this](int& k) { txt_emitente_KeyPress(k); })
        .gotFocus(txt_telefone, [this] { txt_telefone_GotFocus(); })
        .keyPress(txt_telefone, [this](int& k) { txt_telefone_KeyPress(k); })
        .lostFocus(txt_telefone, [this] { txt_telefone_LostFocus(); })
        .gotFocus(txt_funcionario, [this] { txt_funcionario_GotFocus(); })
        .keyPress(txt_funcionario, [this](int& k) { txt_funcionario_KeyPress(k); })
        .lostFocus(txt_funcionario, [this] { txt_funcionario_LostFocus(); })
        .keyPress(dtcboFuncionario, [this](int& k) { dtcboFuncionario_KeyPress(k); })
        .lostFocus(dtcboFuncionario, [this] { dtcboFuncionario_LostFocus(); })
        .keyPress(frmCodigoBarra->txt_codigo_barra_1, [this](int& k) { txt_codigo_barra_1_KeyPress(k); })
        .keyPress(frmCodigoBarra->txt_codigo_barra_2, [this](int& k) { txt_codigo_barra_2_KeyPress(k); })
        .keyPress(frmCodigoBarra->txt_codigo_barra_3, [this](int& k) { txt_codigo_barra_3_KeyPress(k); })
        .click(frmCodigoBarra->cmd_ok2, [this] { cmd_ok2_Click(); });
}

// --- Activation ------------------------------------------------------------------------------------

void movimento_cheque::CarregaListasEmpresa()
{
    empresaListas_ = gEmpresa;
    cboIlha->clear();
    dtcboFuncionario->clear();
    cConfiguracao c;
    // A company without a configuration row, or with no island counted in it, still gets one
    // island, because ValidaCampos demands a choice.
    const int ilhas = c.LocalizarCodigo(gEmpresa) && c.QuantidadeIlhas > 0 ? c.QuantidadeIlhas : 1;
    for (int i = 1; i <= ilhas; ++i) cboIlha->addItem(QString::number(i), i);
    // Holds active employees of the periods below 5. An employee outside this list cannot be
    // selected, so an old cheque of theirs shows an empty choice and must be given another one
    // before a change is saved.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' AND [Periodo] < 5"
                       " ORDER BY [Nome]"),
        {gEmpresa});
    for (int r = 0; r < rs.count(); ++r) dtcboFuncionario->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    // QComboBox selects the first item when it is added to an empty list; without this reset an
    // island and an employee would look chosen.
    for (QComboBox* l : {cboIlha, dtcboFuncionario}) l->setCurrentIndex(-1);
}

// Has to run before LimpaCampos and BuscaProximoCaixa, which read codigoObrigatorio_ and
// periodos_. AtivacaoCompleta repeats it at a full activation because the settings belong to the
// company, which may have changed.
void movimento_cheque::CarregaConfiguracao()
{
    const ConfiguracaoCheque c = LeConfiguracaoCheque(gEmpresa);
    periodos_ = c.periodos;
    codigoObrigatorio_ = c.codigoObrigatorio;
    cParametro p;
    avistaDetalhado_ = p.LocalizarCodigo(gEmpresa, QStringLiteral("Cheque a Vista Detalhado")) && p.ValorLogico;
}

// Tells a return to the screen from a fresh start. Coming back from another window in the same
// company clears retornando_ and leaves the work in progress alone; a change of company discards
// that flag and runs AtivacaoCompleta in full.
void movimento_cheque::Form_Activate()
{
    // The base wrote the row of the first one, at the load.
    if (empresaAtivada_ >= 0) GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura, QString());
    if (gEmpresa != empresaAtivada_) retornando_ = false;
    if (retornando_) {
        retornando_ = false;
        return;
    }
    AtivacaoCompleta();
}

void movimento_cheque::Form_Deactivate() { retornando_ = true; }

// Brings the screen to a known state, whatever was there: settings, hidden bar code frame, no edit
// open, the company's last cheque. The calls are taken from their shared places at the top but
// carried out at the bottom, when that state is ready for them.
void movimento_cheque::AtivacaoCompleta()
{
    std::optional<QString> chamadaPista = kvt::shell::RetiraChamadaCaixaPista();
    // The settlement of a bill passes its data in gString: field 1 names the caller, 2 the day, 3
    // the period and 4 the value. Clearing it afterwards keeps the next activation from taking the
    // same call again.
    if (RetiraGString(1) == QLatin1String("BaixaDuplicataReceber")) {
        modoDuplicata_ = true;
        dataDuplicata_ = LeData(RetiraGString(2));
        periodoDuplicata_ = RetiraGString(3).trimmed().toInt();
        valorDuplicata_ = ConverteValor(RetiraGString(4));
        gString.clear();
    }
    CarregaConfiguracao();
    empresaAtivada_ = gEmpresa;
    mantemCabecalho_ = false;
    origem_ = 5;
    frmCodigoBarra->hide();
    if (editando()) {
        HabilitaCampos(false, false);
        setEstado(Estado::Navegando);
    }
    // Shown again for another company: its islands and employees, not the other one's.
    if (empresaListas_ != gEmpresa) CarregaListasEmpresa();
    if (cheque_.LocalizarUltimo(gEmpresa)) {
        registroCarregado(true);
    } else {
        // A company without cheques: only Novo and Sair, and no total of another company.
        LimpaCampos();
        lbl_total->clear();
        registroCarregado(false);
        for (QPushButton* b : {cmd_pesquisa, cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) b->setEnabled(false);
    }
    // The bill goes first when both kinds of call are pending. It opens a new cheque at once,
    // where HabilitaCampos puts the data taken above.
    if (modoDuplicata_) {
        cmd_novo_Click();
        return;
    }
    // A call that is refused, not found or finished answers false, and the screen closes instead
    // of staying open for general use.
    if (chamadaPista) {
        if (!AtendeChamadaPista(*chamadaPista)) fecha();
        return;
    }
    cmd_novo->setFocus();
}

// Carries out a call from the island cash and returns true if the screen must stay open for
// typing. The contents of the call are checked in full before the mode and its data are set. New
// and change calls leave an edit open; a deletion runs to its end here and returns false.
bool movimento_cheque::AtendeChamadaPista(const QString& chamada)
{
    using kvt::shell::CampoDaChamada;
    using kvt::shell::NumeroDaChamada;
    const auto cab = kvt::shell::LeCabecalhoChamada(chamada);
    if (!cab) return false;
    const auto tipo = NumeroDaChamada(CampoDaChamada(chamada, 7));
    const QString conta = CampoDaChamada(chamada, 9);
    const QString numero = CampoDaChamada(chamada, 10);
    // The user's field moves with the kind of call: 9 for a new cheque, but 11 for a change or
    // deletion, where 9 and 10 hold the account and the number.
    const auto usuario = NumeroDaChamada(CampoDaChamada(chamada, cab->inclui ? 9 : 11));
    // Accepts a text made of digits alone: 12a loses its letter in SomenteNumeros, differs from
    // the original and is refused; an empty text is refused too.
    const auto digitos = [](const QString& t) { return !t.isEmpty() && SomenteNumeros(t) == t; };
    if (!tipo || *tipo < 1 || *tipo > 3 || !usuario || cab->ilha > cboIlha->count()) return false;
    if (!cab->inclui && (!digitos(conta) || !digitos(numero))) return false;
    modoPista_ = true;
    dataPista_ = cab->data;
    periodoPista_ = cab->periodo;
    ilhaPista_ = cab->ilha;
    tipoPista_ = *tipo;
    tipoMovimentoCaixa_ = cab->tipoCaixa;
    origem_ = cab->origem;
    usuarioLancamento_ = *usuario;
    if (cab->inclui) {
        cmd_novo_Click();
        return true;
    }
    // A cheque the call names but the table does not hold: told, and nothing posted or removed.
    if (!cheque_.LocalizarCodigo(gEmpresa, cab->data, conta, numero)) {
        ui::MsgBox(QStringLiteral("Registro não encontrado!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return false;
    }
    // The cheque has to be shown before the button's handler runs, since MostraRegistro stores the
    // key that changing and deleting work on.
    registroCarregado(true);
    if (cab->operacao == QLatin1String("Alterar")) {
        cmd_alterar_Click();
        if (!editando()) return false;
        return true;
    }
    cmd_excluir_Click();
    return false;   // closed whatever the answer
}

// A new cheque takes its day, period, island and type from the call; a changed one keeps its own.
// In both cases the four fields are locked, so the cheque stays in the shift that asked for it.
void movimento_cheque::PreencheModoPista()
{
    if (editando() && estado() == Estado::Incluindo) {
        txtDataEmissao->setText(dataTexto(dataPista_));
        cbo_periodo->setCurrentIndex(cbo_periodo->findData(periodoPista_));
        cboIlha->setCurrentIndex(cboIlha->findData(ilhaPista_));
        cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(tipoPista_));
    }
    for (QWidget* c : std::initializer_list<QWidget*>{txtDataEmissao, cbo_periodo, cboIlha, cbo_tipo_movimento})
        c->setEnabled(false);
    txtValor->setFocus();
}

void movimento_cheque::fecha() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void movimento_cheque::Form_Unload(int& cancel)
{
    TelaCadastro::Form_Unload(cancel);
    // Writes the end signal once, even if the unload handler runs again for the same screen.
    if (fechada_) return;
    fechada_ = true;
    // The companion program learns that the screen ended, whoever opened it.
    GravaRetornoFim();
}

bool movimento_cheque::DigitacaoPermitida() const { return !kvt::shell::EmpresaForaDaLiberacao(); }

// The bill fixes the day, period, type 3, first island and value, so these fields are locked and
// typing starts at the due date. The island is taken by position because the settlement does not
// pass one.
void movimento_cheque::PreencheModoDuplicata()
{
    txtDataEmissao->setText(dataTexto(dataDuplicata_));
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(periodoDuplicata_));
    cboIlha->setCurrentIndex(0);
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(3));
    kvt::shell::MostraValorNaCaixa(txtValor, valorDuplicata_, kValorCheque);
    for (QWidget* c : std::initializer_list<QWidget*>{txtDataEmissao, cbo_periodo, cboIlha, cbo_tipo_movimento, txtValor})
        c->setEnabled(false);
    txtDataVencimento->setFocus();
}

// --- Showing and clearing ------------------------------------------------------------------------

void movimento_cheque::LimpaCampos()
{
    // With mantemCabecalho_ set, the day, custody date, period, type and island survive for the
    // next cheque of the same shift, and just the cheque's own fields are emptied.
    if (!mantemCabecalho_) {
        for (QLineEdit* c : {txtDataEmissao, txtDataCustodia}) c->clear();
        for (QComboBox* l : {cbo_periodo, cbo_tipo_movimento, cboIlha}) l->setCurrentIndex(-1);
    }
    for (QLineEdit* c : {txtCpfCnpj, txt_conta, txtBanco, txtAgencia, txt_cheque, txtValor, txtDataVencimento,
                         txt_emitente, txt_telefone, txt_funcionario})
        c->clear();
    dtcboFuncionario->setCurrentIndex(-1);
    // The starting bar code depends on the company's setting: an empty one when it is compulsory,
    // the zeroed one otherwise. ValidaCampos checks whichever is here when the user saves.
    codigo_ = codigoObrigatorio_ ? CodigoBarra{} : CodigoBarraZerado();
}

// Copies cheque_ to the fields, and its key and entry number to the chave members. Those members
// hold what is stored, so after the user edits the day, account or number, the row and its cash
// entry can still be found.
void movimento_cheque::MostraRegistro()
{
    const cMovimentoCheque& m = cheque_;
    temChave_ = true;
    chaveData_ = m.DataEmissao;
    chaveConta_ = m.NumeroConta;
    chaveCheque_ = m.NumeroCheque;
    chavePeriodo_ = m.Periodo;
    chaveTipo_ = m.TipoMovimento;
    chaveOrdem_ = m.OrdemDigitacao;
    chaveValor_ = m.Valor;
    chaveMovimentoCaixa_ = m.NumeroMovimentoCaixa;
    codigo_ = {m.CodigoBarra1, m.CodigoBarra2, m.CodigoBarra3};
    txtDataEmissao->setText(dataTexto(m.DataEmissao));
    txtDataVencimento->setText(dataTexto(m.DataVencimento));
    txtDataCustodia->setText(dataTexto(m.DataCustodia));
    // Period 3 is position 2. A blank period converts to 0 and gives -1, which selects nothing.
    cbo_periodo->setCurrentIndex(m.Periodo.trimmed().toInt() - 1);
    cboIlha->setCurrentIndex(m.NumeroIlha - 1);
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(m.TipoMovimento.trimmed().toInt()));
    txt_conta->setText(m.NumeroConta);
    // The two codes share one seven-character text: 1234567 splits into bank 123 and agency 4567.
    // PreencheRegistro joins them the same way.
    txtBanco->setText(m.BancoAgencia.left(3));
    txtAgencia->setText(m.BancoAgencia.mid(3, 4));
    txt_cheque->setText(m.NumeroCheque);
    kvt::shell::MostraValorNaCaixa(txtValor, m.Valor, kValorCheque);
    txt_emitente->setText(m.Emitente);
    txt_telefone->setText(FormataTelefone(m.Telefone));
    txt_funcionario->setText(m.CodigoVendedor ? QString::number(m.CodigoVendedor) : QString());
    cFuncionario f;
    dtcboFuncionario->setCurrentIndex(
        f.LocalizarCodigo(gEmpresa, m.CodigoVendedor) ? dtcboFuncionario->findData(m.CodigoVendedor) : -1);
    const QString doc = m.CPFCNPJ.trimmed();
    // The number of digits tells the kind: 11 for a CPF, 14 for a CNPJ. Other lengths are shown as
    // stored.
    txtCpfCnpj->setText(doc.size() == 11 ? FormataCpf(doc) : doc.size() == 14 ? FormataCnpj(doc) : doc);
    lbl_total->setText(Format(cMovimentoCheque().TotalizaValor(gEmpresa, m.DataEmissao, m.DataEmissao, m.Periodo,
                                                                m.Periodo, m.TipoMovimento, QStringLiteral("*")),
                              kValorCheque));
    frm_dados->setEnabled(false);
    // Messages of the last save, now that its transaction is over.
    const Avisos avisos = std::move(avisos_);
    // A moved-from container has no guaranteed content, hence the clear. It comes before the boxes
    // open, so a cheque shown while one is open would not repeat the messages.
    avisos_.clear();
    MostraAvisos(avisos);
}

bool movimento_cheque::RegistroAlteravel() const
{
    return ChequeAlteravel(cheque_.Empresa, cheque_.DataEmissao, cheque_.Periodo);
}

QString movimento_cheque::DescricaoRegistro() const
{
    return QStringLiteral("Data:") + txtDataEmissao->text() + QStringLiteral(" Conta:") + txt_conta->text() +
           QStringLiteral(" Cheque:") + txt_cheque->text() + QStringLiteral(" Vlr:") + txtValor->text();
}

// Locks or opens the fields and, on opening, chooses where typing starts. The bill mode comes
// first, then the forecourt mode, then an ordinary change, which starts at the value, and last an
// ordinary new cheque.
void movimento_cheque::HabilitaCampos(bool habilita, bool novo)
{
    frm_dados->setEnabled(habilita);
    if (!habilita) {
        frmCodigoBarra->hide();
        // The bill's cheque saved or given up: back to the settlement. A call's cheque: back to
        // the island cash, except after a new one, which offers the next.
        const bool novoGravado = std::exchange(gravouPista_, false);
        // The editing test lets the screen close just at the end of an edit, not when the fields
        // are locked for display. The state goes back to browsing first, so the unload finds no
        // edit in progress.
        if ((modoDuplicata_ || (modoPista_ && !novoGravado)) && editando()) {
            setEstado(Estado::Navegando);
            fecha();
        }
        return;
    }
    avisos_.clear();
    if (modoDuplicata_ && novo) {
        PreencheModoDuplicata();
        return;
    }
    if (modoPista_) {
        PreencheModoPista();
        return;
    }
    if (!novo) {
        txtValor->setFocus();
        return;
    }
    // A kept header or a suggested shift lets the user go straight to the value; the company's
    // first cheque starts at the day, for the user to confirm it.
    if (mantemCabecalho_) txtValor->setFocus();
    else if (BuscaProximoCaixa()) txtValor->setFocus();
    else txtDataEmissao->setFocus();
}

// Suggests the shift after the one of the company's last cheque. With three periods, a last cheque
// of 10/05 in period 3 leads to 11/05, period 1, first island; one in period 2 leads to 10/05,
// period 3, same island. Returns false when there is no cheque to go by.
bool movimento_cheque::BuscaProximoCaixa()
{
    cMovimentoCheque ultimo;
    if (!ultimo.LocalizarUltimo(gEmpresa)) {
        txtDataEmissao->setText(dataTexto(gDataDef.addDays(-1)));
        cbo_periodo->setCurrentIndex(0);
        cbo_tipo_movimento->setCurrentIndex(0);
        cboIlha->setCurrentIndex(0);
        return false;
    }
    const int periodo = ultimo.Periodo.trimmed().toInt();
    if (periodo >= periodos_ || periodo >= cbo_periodo->count()) {
        txtDataEmissao->setText(dataTexto(ultimo.DataEmissao.addDays(1)));
        cbo_periodo->setCurrentIndex(0);
        cboIlha->setCurrentIndex(0);
    } else {
        txtDataEmissao->setText(dataTexto(ultimo.DataEmissao));
        // Selecting by position moves one period ahead by itself: period 2 is position 1, and
        // position 2 holds period 3.
        cbo_periodo->setCurrentIndex(periodo);
        cboIlha->setCurrentIndex(ultimo.NumeroIlha - 1);
    }
    cbo_tipo_movimento->setCurrentIndex(0);
    return true;
}

// --- Moves -----------------------------------------------------------------------------------------

bool movimento_cheque::LocalizaRegistro(Movimento movimento)
{
    // The screen opens on the company's last cheque without a word when it has none.
    const bool abertura = !carregada_;
    carregada_ = true;
    const bool achou = MoveCheque(cheque_, movimento, abertura, cmd_anterior, cmd_proximo,
                                  {.semRegistroUltimo = QStringLiteral("Não há registros nesta empresa.")});
    return achou;
}

bool movimento_cheque::LocalizaDepoisDeExcluir() { return cheque_.LocalizarUltimo(gEmpresa); }

// The search screen answers through gString. It is emptied before, so an old text cannot pass for
// a choice, and still empty afterwards means that nothing was chosen. Fields 1, 5 and 6 bring the
// day, account and number of the cheque's key.
bool movimento_cheque::PesquisaRegistro()
{
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_cheque"), true);
    if (gString.isEmpty()) return false;
    const QDate data = LeData(RetiraGString(1));
    const QString conta = RetiraGString(5).trimmed();
    const QString numero = RetiraGString(6).trimmed();
    gString.clear();
    if (cheque_.LocalizarCodigo(gEmpresa, data, conta, numero)) return true;
    // The chosen cheque may have gone since the search listed it. Clearing the fields keeps the
    // earlier cheque's data from staying on screen as if it were the answer.
    LimpaCampos();
    registroCarregado(false);
    ui::MsgBox(QStringLiteral("Registro não encontrado!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    return false;
}

// --- Typing --------------------------------------------------------------------------------------

void movimento_cheque::DataGotFocus(QLineEdit* campo)
{
    kvt::shell::EntraNaCaixaData(campo);
}

void movimento_cheque::DataLostFocus(QLineEdit* campo)
{
    kvt::shell::SaiDaCaixaData(campo);
}

void movimento_cheque::txtDataEmissao_GotFocus()
{
    if (!kvt::shell::DataDaCaixa(txtDataEmissao).isValid()) txtDataEmissao->setText(dataTexto(gDataDef.addDays(-1)));
    DataGotFocus(txtDataEmissao);
}

void movimento_cheque::txtDataEmissao_LostFocus() { DataLostFocus(txtDataEmissao); }

// In the key handlers of this screen's fields, Enter is cancelled by zeroing the code and moves
// the focus to the next field. Where a filter follows, it receives the code by reference and so
// can change or cancel the key. The chain runs from the issue date to the employee and ends at the
// OK button.
void movimento_cheque::txtDataEmissao_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cbo_periodo->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_cheque::cbo_periodo_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cbo_tipo_movimento->setFocus();
}

void movimento_cheque::cbo_tipo_movimento_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cboIlha->setFocus();
}

void movimento_cheque::cboIlha_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txtDataCustodia->setFocus();
}

void movimento_cheque::txtDataCustodia_GotFocus() { DataGotFocus(txtDataCustodia); }
void movimento_cheque::txtDataCustodia_LostFocus() { DataLostFocus(txtDataCustodia); }

void movimento_cheque::txtDataCustodia_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        txtValor->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_cheque::txtValor_GotFocus() { txtValor->selectAll(); }

void movimento_cheque::txtValor_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        txtDataVencimento->setFocus();
        return;
    }
    kvt::shell::PontoNaCaixaValor(txtValor, keyAscii);
    FiltraTeclaDecimal(keyAscii);
}

void movimento_cheque::txtValor_LostFocus()
{
    if (txtValor->text().trimmed().isEmpty()) return;
    kvt::shell::ConfereCaixaValor(txtValor, kValorCheque, QStringLiteral("Informe o valor do cheque."));
}

void movimento_cheque::txtDataVencimento_GotFocus() { DataGotFocus(txtDataVencimento); }
void movimento_cheque::txtDataVencimento_LostFocus() { DataLostFocus(txtDataVencimento); }

void movimento_cheque::txtDataVencimento_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txtCpfCnpj->setFocus();
}

// Takes the punctuation off for typing. The length tells the form: 14 characters for a formatted
// CPF, 18 for a formatted CNPJ.
void movimento_cheque::txtCpfCnpj_GotFocus()
{
    const QString t = txtCpfCnpj->text();
    if (t.size() == 14) txtCpfCnpj->setText(RetiraFormatoCpf(t));
    else if (t.size() == 18) txtCpfCnpj->setText(RetiraFormatoCnpj(t));
    txtCpfCnpj->selectAll();
}

void movimento_cheque::txtCpfCnpj_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        txt_conta->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

// Validates and formats the document, then, for a new cheque, looks up the issuer by it. A dot
// marks a text that is already formatted and ends the work. A failed validation sends the focus
// back; a length other than 11 or 14 is refused with a message.
void movimento_cheque::txtCpfCnpj_LostFocus()
{
    const QString digitos = txtCpfCnpj->text().trimmed();
    if (digitos.isEmpty() || digitos.contains(u'.')) return;
    if (digitos.size() == 11) {
        if (!ValidaCpf(digitos)) {
            txtCpfCnpj->setFocus();
            return;
        }
        txtCpfCnpj->setText(FormataCpf(digitos));
    } else if (digitos.size() == 14) {
        if (!ValidaCnpj(digitos)) {
            txtCpfCnpj->setFocus();
            return;
        }
        txtCpfCnpj->setText(FormataCnpj(digitos));
    } else {
        kvt::shell::RecusaCampo(QStringLiteral("O número digitado não um CPF ou CNPJ válido."), txtCpfCnpj,
                                QStringLiteral("CPF/CNPJ Inválido!"));
        return;
    }
    // The lookup is limited to new cheques because it overwrites the issuer, phone, bank, agency
    // and account, which in a change belong to the stored cheque. Once they are filled, the cheque
    // number comes next.
    if (estado() != Estado::Incluindo) return;
    const QString emitente = cMovimentoCheque().BuscaEmitenteCpfCnpj(digitos);
    if (emitente.isEmpty()) return;
    txt_emitente->setText(RetiraCampoTexto(1, emitente));
    txt_telefone->setText(FormataTelefone(RetiraCampoTexto(2, emitente)));
    txtBanco->setText(RetiraCampoTexto(3, emitente));
    txtAgencia->setText(RetiraCampoTexto(4, emitente));
    txt_conta->setText(RetiraCampoTexto(6, emitente));
    txt_cheque->setFocus();
}

void movimento_cheque::txt_conta_GotFocus() { txt_conta->selectAll(); }

void movimento_cheque::txt_conta_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) {
        FiltraTeclaNumero(keyAscii);
        return;
    }
    keyAscii = 0;
    txtBanco->setFocus();
    // An empty account under a compulsory bar code asks the reader for the cheque. The focus has
    // already moved to the bank, where it stays if nothing is read.
    if (txt_conta->text().trimmed().isEmpty() && codigoObrigatorio_) LeCheque();
}

void movimento_cheque::LeCheque()
{
    const LeituraCheque l = LeChequeLeitora();
    if (!l.lido) return;
    txt_conta->setText(l.conta);
    txt_cheque->setText(l.cheque);
    codigo_ = l.codigo;
    txt_emitente->setFocus();
    // A reading that does not validate opens the bar code frame with what was read; cmd_ok2_Click
    // takes the corrected code. A valid one with a known issuer goes straight to the OK button,
    // while an unknown issuer leaves the focus on the name.
    if (!ValidaCodigoBarra(codigo_)) {
        frmCodigoBarra->Mostra(codigo_);
        return;
    }
    if (ExisteOutroCheque()) cmd_ok->setFocus();
}

void movimento_cheque::txt_conta_LostFocus()
{
    // An issuer already on screen, typed or found by CPF or CNPJ, is not replaced by the one of
    // the account.
    if (estado() != Estado::Incluindo || !txt_emitente->text().trimmed().isEmpty()) return;
    const QString emitente = cMovimentoCheque().BuscaEmitente(txt_conta->text());
    if (emitente.isEmpty()) return;
    txt_emitente->setText(RetiraCampoTexto(1, emitente));
    txt_telefone->setText(FormataTelefone(RetiraCampoTexto(2, emitente)));
    txtBanco->setText(RetiraCampoTexto(3, emitente));
    txtAgencia->setText(RetiraCampoTexto(4, emitente));
    txtBanco->setFocus();
}

// More than a test: when the account is known it also fills in the issuer and phone. It returns
// false and touches nothing when the lookup finds no issuer.
bool movimento_cheque::ExisteOutroCheque()
{
    const QString emitente = cMovimentoCheque().BuscaEmitente(txt_conta->text());
    if (emitente.isEmpty()) return false;
    txt_emitente->setText(RetiraCampoTexto(1, emitente));
    txt_telefone->setText(FormataTelefone(RetiraCampoTexto(2, emitente)));
    return true;
}

void movimento_cheque::txtBanco_GotFocus() { txtBanco->selectAll(); }
void movimento_cheque::txtAgencia_GotFocus() { txtAgencia->selectAll(); }

void movimento_cheque::txtBanco_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        txtAgencia->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_cheque::txtAgencia_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        txt_cheque->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_cheque::txt_cheque_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        txt_emitente->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

// Company, day, account and number identify a cheque, so a repeated set is refused while the user
// is still at the field. Changes are left out, since the cheque would find itself.
void movimento_cheque::txt_cheque_LostFocus()
{
    if (estado() != Estado::Incluindo || txt_cheque->text().trimmed().isEmpty()) return;
    if (!cMovimentoCheque().ExisteCheque(gEmpresa, kvt::shell::DataDaCaixa(txtDataEmissao), txt_conta->text().trimmed(),
                                         txt_cheque->text().trimmed()))
        return;
    kvt::shell::RecusaCampo(QStringLiteral("Cheque já cadastrado."), txt_cheque);
}

void movimento_cheque::txt_emitente_GotFocus() { txt_emitente->selectAll(); }

void movimento_cheque::txt_emitente_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txt_telefone->setFocus();
}

void movimento_cheque::txt_telefone_GotFocus() { txt_telefone->setText(RetiraFormatoTelefone(txt_telefone->text())); }
void movimento_cheque::txt_telefone_LostFocus() { txt_telefone->setText(FormataTelefone(txt_telefone->text())); }

void movimento_cheque::txt_telefone_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        txt_funcionario->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_cheque::txt_funcionario_GotFocus() { txt_funcionario->selectAll(); }

void movimento_cheque::txt_funcionario_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcboFuncionario->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

// Typing the code selects the employee in the list; dtcboFuncionario_LostFocus does the reverse. A
// blank or zero code is ignored, and an unknown or inactive employee is refused at the field. One
// missing from the list leaves it unselected, which ValidaCampos catches.
void movimento_cheque::txt_funcionario_LostFocus()
{
    const int codigo = int(valorInicial(txt_funcionario->text()));
    if (codigo <= 0 || !editando()) return;
    cFuncionario f;
    if (!f.LocalizarCodigo(gEmpresa, codigo)) {
        kvt::shell::RecusaCampo(QStringLiteral("Funcionário não cadastrado."), txt_funcionario);
        return;
    }
    if (f.Situacao.trimmed() == u"I") {
        kvt::shell::RecusaCampo(QStringLiteral("O funcionário ") + f.Nome.trimmed() + QStringLiteral(" está inativo."),
                                txt_funcionario);
        return;
    }
    dtcboFuncionario->setCurrentIndex(dtcboFuncionario->findData(f.Codigo));
    cmd_ok->setFocus();
}

void movimento_cheque::dtcboFuncionario_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok->setFocus();
}

void movimento_cheque::dtcboFuncionario_LostFocus()
{
    if (dtcboFuncionario->currentIndex() < 0 || !editando()) return;
    txt_funcionario->setText(QString::number(dtcboFuncionario->currentData().toInt()));
    cmd_ok->setFocus();
}

void movimento_cheque::txt_codigo_barra_1_KeyPress(int& keyAscii) { frmCodigoBarra->TeclaCaixa(1, keyAscii); }
void movimento_cheque::txt_codigo_barra_2_KeyPress(int& keyAscii) { frmCodigoBarra->TeclaCaixa(2, keyAscii); }
void movimento_cheque::txt_codigo_barra_3_KeyPress(int& keyAscii) { frmCodigoBarra->TeclaCaixa(3, keyAscii); }

// Ends the correction of a bar code. The issuer already on screen is tested first, so
// ExisteOutroCheque, which overwrites name and phone, runs just when the name is empty.
void movimento_cheque::cmd_ok2_Click()
{
    codigo_ = frmCodigoBarra->Confirma();
    if (!txt_emitente->text().trimmed().isEmpty() || ExisteOutroCheque()) cmd_ok->setFocus();
    else txt_emitente->setFocus();
}

// --- Saving ----------------------------------------------------------------------------------------

bool movimento_cheque::ValidaCustodia() const
{
    return txtDataCustodia->text().trimmed().isEmpty() || kvt::shell::DataDaCaixa(txtDataCustodia).isValid();
}

// Checks the fields one at a time and stops at the first that fails, with a message that points to
// it. The question about the term comes last, when both dates are known to be valid and the rest
// is in order.
bool movimento_cheque::ValidaCampos()
{
    auto falha = [](const QString& texto, QWidget* foco) { return kvt::shell::RecusaCampo(texto, foco); };
    const QDate emissao = kvt::shell::DataDaCaixa(txtDataEmissao);
    const QDate vencimento = kvt::shell::DataDaCaixa(txtDataVencimento);
    if (!emissao.isValid()) return falha(QStringLiteral("Informe a data de emissão."), txtDataEmissao);
    if (cbo_periodo->currentIndex() < 0) return falha(QStringLiteral("Escolha o período."), cbo_periodo);
    if (cbo_tipo_movimento->currentIndex() < 0) return falha(QStringLiteral("Informe o tipo de movimento."), cbo_tipo_movimento);
    if (cboIlha->currentIndex() < 0) return falha(QStringLiteral("Escolha uma Ilha."), cboIlha);
    if (!ValidaCustodia()) return falha(QStringLiteral("Informe uma data de custódia válida."), txtDataCustodia);
    if (valorInicial(txt_conta->text()) <= 0) return falha(QStringLiteral("Informe o número da conta."), txt_conta);
    if (valorInicial(txt_cheque->text()) <= 0) return falha(QStringLiteral("Informe o número do cheque."), txt_cheque);
    if (kvt::shell::ValorDaCaixa(txtValor).value_or(kvt::Currency{}) <= kvt::Currency{})
        return falha(QStringLiteral("Informe o valor do cheque."), txtValor);
    if (!vencimento.isValid()) return falha(QStringLiteral("Informe a data de vencimento."), txtDataVencimento);
    if (vencimento < emissao)
        return falha(QStringLiteral("Data de vencimento deve ser maior ou igual a ") + txtDataEmissao->text() + u'.',
                     txtDataVencimento);
    if (valorInicial(SomenteNumeros(txtCpfCnpj->text())) <= 0)
        return falha(QStringLiteral("Informe o número do CPF / CNPJ."), txtCpfCnpj);
    if (txt_emitente->text().trimmed().isEmpty()) return falha(QStringLiteral("Informe o nome do emitente."), txt_emitente);
    if (!ValidaCodigoBarra(codigo_)) {
        ui::MsgBox(QStringLiteral("Informe o código de barra."), ui::vbInformation, QStringLiteral("Atenção!"));
        frmCodigoBarra->Mostra(codigo_);
        return false;
    }
    if (dtcboFuncionario->currentIndex() < 0) return falha(QStringLiteral("Escolha o funcionario."), dtcboFuncionario);
    // The term decides whether to ask. At 0 days or from 5 to 60 there is no question; from 1 to 4
    // and above 60 there is. Issued on 10/05 and due on 13/05, a cheque has 3 days and the message
    // suggests 15/05. The No button is the default, so a hurried Enter goes back to the due date.
    const qint64 dias = emissao.daysTo(vencimento);
    QString pergunta;
    if (dias >= 1 && dias <= 4)
        pergunta = QStringLiteral("Este cheque está com menos 5 dias de prazo.\nCheque com %1 dia(s).\n\n\nMude para: %2"
                                  "\n\n\nConfirma mesmo assim?")
                       .arg(dias)
                       .arg(dataTexto(emissao.addDays(5)));
    else if (dias > 60)
        pergunta = QStringLiteral("Este cheque está com mais de 60 dias de prazo.\nCheque com %1 dia(s).\n\n"
                                  "Confirma mesmo assim?")
                       .arg(dias);
    if (!pergunta.isEmpty() &&
        ui::MsgBox(pergunta, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   QStringLiteral("Prazo de Cheque Incorreto!")) != ui::vbYes) {
        kvt::shell::FocoNoCampoRecusado(txtDataVencimento);
        return false;
    }
    return true;
}

bool movimento_cheque::VerificaLiberacaoDigitacao2()
{
    // The date a call presets passes the release window.
    const QDate data = kvt::shell::DataDaCaixa(txtDataEmissao);
    // The exemption holds for the preset day itself; a different day in the field goes through the
    // release check like ordinary typing.
    if ((modoPista_ && data == dataPista_) || (modoDuplicata_ && data == dataDuplicata_)) return true;
    return kvt::shell::LiberacaoDigitacao(kvt::shell::DataDaCaixa(txtDataEmissao), cbo_periodo->currentText(), txtDataEmissao,
                                          cbo_periodo, QStringLiteral("A data de emissão deve estar entre "));
}

// The release check needs a valid day and a chosen period, so it runs after ValidaCampos. The
// refusal names no widget because the failed check has already dealt with the message and the
// focus.
Verificacao movimento_cheque::VerificaCampos()
{
    if (!ValidaCampos() || !VerificaLiberacaoDigitacao2()) return Verificacao::recusa(nullptr);
    return Verificacao::ok();
}

ChequeCaixa movimento_cheque::ChequeDosCampos(bool novo) const
{
    ChequeCaixa c;
    c.emissao = kvt::shell::DataDaCaixa(txtDataEmissao);
    c.vencimento = kvt::shell::DataDaCaixa(txtDataVencimento);
    c.periodo = cbo_periodo->currentData().toInt();
    c.ilha = cboIlha->currentData().toInt();
    c.tipoMovimento = QString::number(cbo_tipo_movimento->currentData().toInt());
    c.valor = kvt::shell::ValorDaCaixa(txtValor).value_or(kvt::Currency{});
    c.numeroCheque = txt_cheque->text().trimmed();
    c.conta = txt_conta->text();
    c.emitente = txt_emitente->text();
    c.avistaDetalhado = avistaDetalhado_;
    c.origem = origem_;
    c.tipoMovimentoCaixa = tipoMovimentoCaixa_;
    c.usuario = usuarioLancamento_;
    c.novo = novo;
    return c;
}

ChequeCaixa movimento_cheque::ChequeGravado(const cMovimentoCheque& m) const
{
    ChequeCaixa c;
    c.emissao = m.DataEmissao;
    c.vencimento = m.DataVencimento;
    c.periodo = m.Periodo.trimmed().toInt();
    c.ilha = m.NumeroIlha;
    c.tipoMovimento = m.TipoMovimento.trimmed();
    c.valor = m.Valor;
    c.numeroCheque = m.NumeroCheque.trimmed();
    c.conta = m.NumeroConta;
    c.emitente = m.Emitente;
    c.avistaDetalhado = avistaDetalhado_;
    c.origem = origem_;
    c.tipoMovimentoCaixa = tipoMovimentoCaixa_;
    c.usuario = usuarioLancamento_;
    // The entry a forecourt call posted keeps its shift's cash type, origin and user.
    cMovimentoCaixaPista e;
    if (m.NumeroMovimentoCaixa > 0 && e.LocalizarCodigo(m.Empresa, m.DataEmissao, m.NumeroMovimentoCaixa)) {
        // Origin 13 gives way to the screen's current origin; another origin is kept as the entry
        // has it.
        c.origem = e.Origem == 13 ? origem_ : e.Origem;
        c.tipoMovimentoCaixa = e.TipoMovimento;
        c.usuario = e.CodigoUsuario;
    }
    c.novo = true;
    return c;
}

// Fills the record from the fields and codigo_. The typing order is not set here: GravaRegistro
// assigns it, and a bill's cheque leaves without one.
void movimento_cheque::PreencheRegistro(cMovimentoCheque& m, int numeroMovimento) const
{
    m.Empresa = gEmpresa;
    m.DataEmissao = kvt::shell::DataDaCaixa(txtDataEmissao);
    m.NumeroConta = txt_conta->text().trimmed();
    m.NumeroCheque = txt_cheque->text().trimmed();
    m.Periodo = QString::number(cbo_periodo->currentData().toInt());
    m.TipoMovimento = QString::number(cbo_tipo_movimento->currentData().toInt());
    m.Valor = kvt::shell::ValorDaCaixa(txtValor).value_or(kvt::Currency{});
    m.DataVencimento = kvt::shell::DataDaCaixa(txtDataVencimento);
    m.Emitente = txt_emitente->text();
    m.CodigoBarra1 = codigo_.parte1;
    m.CodigoBarra2 = codigo_.parte2;
    m.CodigoBarra3 = codigo_.parte3;
    // Bank and agency as the line gives them, the typed ones in their place when whole.
    QString bancoAgencia = codigo_.parte1.left(7).leftJustified(7, u' ');
    // The length tests keep the seven positions aligned. With 1234567 from the code and 999 typed
    // as bank the result is 9994567; a bank of two digits would leave the code's own 123.
    if (txtBanco->text().trimmed().size() == 3) bancoAgencia.replace(0, 3, txtBanco->text().trimmed());
    if (txtAgencia->text().trimmed().size() == 4) bancoAgencia.replace(3, 4, txtAgencia->text().trimmed());
    m.BancoAgencia = bancoAgencia;
    m.Telefone = RetiraFormatoTelefone(txt_telefone->text());
    m.CPFCNPJ = SomenteNumeros(txtCpfCnpj->text());
    m.CodigoVendedor = dtcboFuncionario->currentData().toInt();
    m.NumeroMovimentoCaixa = numeroMovimento;
    m.NumeroIlha = cboIlha->currentData().toInt();
    m.DataCustodia = kvt::shell::DataDaCaixa(txtDataCustodia);
}

// Taken before the stored cheque is read, so that the comparison and the writes that follow work
// on the same row. GravaRegistro and ExcluiRegistro stop when it fails.
bool movimento_cheque::TravaCheques() { return gConexao->TravaEscritas(QStringLiteral("Movimento_Cheque")); }

bool movimento_cheque::ReleGravado(cMovimentoCheque& gravado)
{
    // The entry's number is no choice of the user's: a re-posting on another workstation may have
    // replaced the entry shown, and the one withdrawn is the one the stored cheque names.
    static const QStringList livres{QStringLiteral("Numero do Movimento do Caixa")};
    if (!ConfereGravado(gravado, cheque_, livres)) return false;
    chaveMovimentoCaixa_ = gravado.NumeroMovimentoCaixa;
    return true;
}

// Saves the cheque and its cash entry together. It returns false before writing when the lock or
// the comparison fails. A cash entry that cannot be posted does not stop the cheque: it is saved
// with entry number 0 and the user is told afterwards.
bool movimento_cheque::GravaRegistro(bool novo)
{
    avisos_.clear();
    if (modoDuplicata_ && novo) {
        // The bill's cheque is held for its settlement, which writes it in its own transaction
        // (under its typing order then) or not at all: nothing is written here.
        cMovimentoCheque m;
        PreencheRegistro(m, 0);
        gChequesBaixaDuplicata.push_back(m);
        return true;
    }
    if (!TravaCheques()) return false;
    // A change starts from the cheque as stored: one changed, settled or deleted at another
    // workstation since it was shown is refused.
    cMovimentoCheque gravado;
    if (!novo && !ReleGravado(gravado)) return false;
    const QString tipo = QString::number(cbo_tipo_movimento->currentData().toInt());
    ChequeCaixa caixa = ChequeDosCampos(novo);
    int numeroMovimento = novo ? 0 : chaveMovimentoCaixa_;
    // The old entry goes before the new one is posted. It is found by the stored day, since the
    // day in the field may have been changed, and the number is set to 0 so that a cheque turned
    // into type 3 keeps no link to it.
    if (!novo && TemLancamento()) {
        ExcluiMovimentoCaixa(gEmpresa, chaveData_, chaveMovimentoCaixa_, caixa, avisos_);
        numeroMovimento = 0;
    }
    if (tipo != u"3") {
        numeroMovimento = IncluiMovimentoCaixa(gEmpresa, caixa, avisos_);
        if (numeroMovimento == 0)
            avisos_.push_back({QStringLiteral("Não foi possível integrar com o Caixa!"), ui::vbInformation,
                               QStringLiteral("Erro de Integridade.")});
    }
    cMovimentoCheque m;
    if (novo) {
        // The order counts within company, day, period and type: after a last order of 7 the new
        // cheque gets 8. The write lock taken above covers both this reading and the insertion.
        m.OrdemDigitacao = m.BuscaOrdemDigitacao(gEmpresa, kvt::shell::DataDaCaixa(txtDataEmissao),
                                                 QString::number(cbo_periodo->currentData().toInt()), tipo) +
                           1;
    } else {
        m.OrdemDigitacao = chaveOrdem_;
    }
    PreencheRegistro(m, numeroMovimento);
    if (!novo) {
        // m holds just what the screen knows, so the edits are carried over to the stored row and
        // that row is the one written.
        gravado.AplicaEdicoes(cheque_, m);
        m = gravado;
        // The entry this save left is the row's, even where its number happens to be the one the
        // screen was shown.
        m.NumeroMovimentoCaixa = numeroMovimento;
    }
    // The update looks for the stored key, because day, account and number may be among the edits.
    if (!(novo ? m.Incluir() : m.Alterar(gEmpresa, chaveData_, chaveConta_, chaveCheque_))) return false;
    // Tells HabilitaCampos that a new cheque of a call was saved, so that the screen stays open
    // for the next.
    gravouPista_ = modoPista_ && novo;
    return cheque_.LocalizarCodigo(gEmpresa, m.DataEmissao, m.NumeroConta, m.NumeroCheque);
}

void movimento_cheque::DepoisDeGravar(bool novo)
{
    if (modoDuplicata_) return;
    if (!novo) {
        cmd_novo->setFocus();
        return;
    }
    // The next cheque of the same shift starts at once.
    mantemCabecalho_ = true;
    cmd_novo_Click();
}

// Follows the same order as a save: lock, compare, withdraw the cash entry, delete the row. The
// fields still show the cheque, so ChequeDosCampos describes the one being removed.
bool movimento_cheque::ExcluiRegistro()
{
    avisos_.clear();
    if (!TravaCheques()) return false;
    cMovimentoCheque gravado;
    if (!ReleGravado(gravado)) return false;
    if (TemLancamento()) {
        ChequeCaixa caixa = ChequeDosCampos(false);
        ExcluiMovimentoCaixa(gEmpresa, chaveData_, chaveMovimentoCaixa_, caixa, avisos_);
    }
    return gravado.Excluir();
}

bool movimento_cheque::TemLancamento() const
{
    // A cheque of type 3 posts nothing when saved, but Ctrl+P posts it too: that entry goes as well.
    return chaveTipo_.trimmed() != u"3" || chaveMovimentoCaixa_ > 0;
}

QString movimento_cheque::MensagemExclusaoRecusada() const { return QStringLiteral("Registro não excluido!"); }

// --- Re-posting --------------------------------------------------------------------------------------

void movimento_cheque::cmd_novo_KeyPress(int& keyAscii)
{
    if (keyAscii != 16) return;   // Ctrl+P
    keyAscii = 0;
    RepostaCheques();
}

// Goes through the company's cheques from kInicioReprocessamento on and makes the cash entries
// agree with them. The work is split between two callbacks: one handles a cheque, the other shows
// the messages of its turn. numero, alterado and avisos carry the outcome from the first to the
// second.
void movimento_cheque::RepostaCheques()
{
    ui::MsgBox(QStringLiteral("PROCESSAMENTO"), ui::vbOKOnly);
    cMovimentoCheque walk;
    if (!walk.LocalizarPrimeiro(gEmpresa)) {
        ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    Avisos avisos;
    int numero = 0;
    bool alterado = true;
    // Each cheque's entries and its number in the cheque in one transaction, on the cheque as
    // stored at its turn once no other workstation can change it beside this one.
    kvt::records::ReprocessaPercurso(
        walk, [](const cMovimentoCheque& c) { return c.DataEmissao >= kInicioReprocessamento; },
        [this] { return TravaCheques(); },
        [&](cMovimentoCheque& c) {
            cheque_ = c;
            registroCarregado(true);
            numero = c.NumeroMovimentoCaixa;
            alterado = true;
            ChequeCaixa caixa = ChequeGravado(c);
            // An entry that still says what the cheque posts is kept, so a second run changes
            // nothing; any other is taken back first, keeping when it was typed.
            if (LancamentoConfere(gEmpresa, caixa, numero)) return true;
            // An entry number that leads to no entry is not withdrawn, and the cheque is then
            // posted as new.
            if (numero > 0 && cMovimentoCaixaPista().LocalizarCodigo(gEmpresa, c.DataEmissao, numero)) {
                ExcluiMovimentoCaixa(gEmpresa, c.DataEmissao, numero, caixa, avisos);
                caixa.novo = false;
            }
            numero = IncluiMovimentoCaixa(gEmpresa, caixa, avisos);
            // Returning false reports the turn as failed; the 0 left in numero selects the first
            // message below.
            if (numero == 0) return false;
            c.NumeroMovimentoCaixa = numero;
            alterado = c.Alterar(gEmpresa, c.DataEmissao, c.NumeroConta, c.NumeroCheque);
            return alterado;
        },
        [&](const cMovimentoCheque&, kvt::records::Turno t) {
            if (t != kvt::records::Turno::Ausente) {
                MostraAvisos(avisos);
                if (numero == 0)
                    ui::MsgBox(QStringLiteral("Não foi possível incluir este registro no Caixa!"), ui::vbInformation,
                               QStringLiteral("Erro de Integridade."));
                else if (!alterado)
                    ui::MsgBox(QStringLiteral("Não foi possível gravar o movimento do caixa no cheque!"), ui::vbInformation,
                               QStringLiteral("Erro"));
            }
            avisos.clear();
            // Put back so that a turn whose work never started is reported as not posted rather
            // than with the previous cheque's number.
            numero = 0;
            alterado = true;
        });
    if (cheque_.LocalizarCodigo(gEmpresa, cheque_.DataEmissao, cheque_.NumeroConta, cheque_.NumeroCheque))
        registroCarregado(true);
    ui::MsgBox(QStringLiteral("Processamento Concluído!"), ui::vbOKOnly);
}

}  // namespace kvt::cheques
