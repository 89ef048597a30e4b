/*
 * Runs the dialog in which the meter readings of the fuel nozzles are typed per date, period,
 * sub-cash and nozzle, giving litres and value. Form_Load must come first: it picks the table set
 * from the user name and the fiscal printer, and mov_ then works on that table. Showing a record
 * copies its key into the chave fields, which later find the stored row while boxes and mov_ hold
 * edits. Confirming goes from the boxes through ValidaCampos and PreencheRegistro into one
 * transaction of row and fuel stock. The closing part copies movements between the sets and
 * recalculates readings.
 */
#include "pumps/movimento_bomba.h"

#include "pumps/bombas_comum.h"
#include "devices/bematech.h"
#include "fiscal/kvt_fiscal.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cConfiguracao.h"
#include "records/cEcf.h"
#include "records/cLivroLmc.h"
#include "records/cParametro.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace kvt::pumps {

using kvt::Currency;
using kvt::shell::Botao;
using kvt::shell::Campo;
namespace ui = kvt::ui;

namespace {

// Two decimals with grouping, shared by litres, meter readings and money amounts on this screen.
const QString kLitros = QStringLiteral("###,##0.00");

// A box's number as the box reads it (its checks refuse a text that is none).
Currency valorDe(const QLineEdit* caixa, int casas = 2) { return kvt::shell::ValorDaCaixa(caixa, casas).value_or(Currency{}); }
// Stored sub-cash number of a movement that belongs to no sub-cash. chkSubCaixa_LostFocus writes
// the same number as text, so the two must change together.
constexpr int kSemSubCaixa = 999;

// A date is typed as at most eight digits.
void FiltraTeclaData(const QLineEdit* campo, int& keyAscii)
{
    FiltraTeclaNumero(keyAscii);
    // Selected digits do not count because the key will replace them: a full "15032024" with its
    // first four selected still takes a digit, with nothing selected it drops it. Keys other than
    // digits are left as the number filter decided.
    if (keyAscii >= '0' && keyAscii <= '9' && campo->text().size() - campo->selectedText().size() >= 8) keyAscii = 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

movimento_bomba::movimento_bomba(QWidget* parent) : QDialog(parent)
{
    // Auditoria and both transfers pass this name on as the screen's name, so changing it changes
    // what the audit records carry.
    setObjectName(QStringLiteral("movimento_bomba"));
    setWindowTitle(QStringLiteral("Movimentação das Bombas"));

    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    txtData = Campo(frm_dados, "txtData");
    cbo_periodo = new QComboBox(frm_dados);
    cbo_periodo->setObjectName(QStringLiteral("cbo_periodo"));
    chkSubCaixa = new QCheckBox(QStringLiteral("SubCai&xa N."), frm_dados);
    chkSubCaixa->setObjectName(QStringLiteral("chkSubCaixa"));
    txtNumeroSubCaixa = Campo(frm_dados, "txtNumeroSubCaixa");
    cbo_bomba = new QComboBox(frm_dados);
    cbo_bomba->setObjectName(QStringLiteral("cbo_bomba"));
    txtValorLitro = Campo(frm_dados, "txtValorLitro");
    txtAbertura = Campo(frm_dados, "txtAbertura");
    txtEncerrante = Campo(frm_dados, "txtEncerrante");
    txtQuantidade = Campo(frm_dados, "txtQuantidade");
    lblValorSaida = new QLabel(frm_dados);
    lblValorSaida->setObjectName(QStringLiteral("lblValorSaida"));
    lblValorSaida->setFrameShape(QFrame::Panel);
    lblValorSaida->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txt_tanque = Campo(frm_dados, "txt_tanque");
    for (QLineEdit* c : {txtValorLitro, txtAbertura, txtEncerrante, txtQuantidade}) c->setAlignment(Qt::AlignRight);

    auto* grade = new QGridLayout(frm_dados);
    // Each logical column spans two grid columns, label then control: column 1 puts its label in
    // grid column 2 and its control in 3.
    auto linha = [&](int l, int col, const char* rotulo, QWidget* w) {
        auto* r = new QLabel(QString::fromUtf8(rotulo), frm_dados);
        // The value of the sale is itself a label and takes no typing, so its caption gets no
        // buddy for the shortcut letter to jump to.
        if (!qobject_cast<QLabel*>(w)) r->setBuddy(w);
        grade->addWidget(r, l, col * 2);
        grade->addWidget(w, l, col * 2 + 1);
    };
    linha(0, 0, "&Data do Movimento", txtData);
    linha(0, 1, "&Período", cbo_periodo);
    // The check box stands where the caption would be, so this pair is placed without the helper.
    grade->addWidget(chkSubCaixa, 1, 0);
    grade->addWidget(txtNumeroSubCaixa, 1, 1);
    linha(1, 1, "&Bomba", cbo_bomba);
    linha(2, 0, "&Valor do Litro", txtValorLitro);
    linha(2, 1, "Tanque", txt_tanque);
    linha(3, 0, "&Abertura", txtAbertura);
    linha(3, 1, "&Encerrante", txtEncerrante);
    linha(4, 0, "&Quantidade da Saida", txtQuantidade);
    linha(4, 1, "Valor da Saida", lblValorSaida);

    frm_calcula_encerrante = new QGroupBox(QStringLiteral("Calcula Encerrante"), this);
    frm_calcula_encerrante->setObjectName(QStringLiteral("frm_calcula_encerrante"));
    txtDataInicial = Campo(frm_calcula_encerrante, "txtDataInicial");
    txtDataFinal = Campo(frm_calcula_encerrante, "txtDataFinal");
    cbo_bomba_2 = new QComboBox(frm_calcula_encerrante);
    cbo_bomba_2->setObjectName(QStringLiteral("cbo_bomba_2"));
    txt_encerrante_inicial = Campo(frm_calcula_encerrante, "txt_encerrante_inicial");
    cmd_ok2 = Botao(frm_calcula_encerrante, "cmd_ok2", QStringLiteral("&OK"));
    cmd_cancelar2 = Botao(frm_calcula_encerrante, "cmd_cancelar2", QStringLiteral("&Cancelar"));
    auto* gradeCalcula = new QGridLayout(frm_calcula_encerrante);
    const std::pair<const char*, QWidget*> calcula[] = {{"Data inicial", txtDataInicial},
                                                        {"Data final", txtDataFinal},
                                                        {"Bomba", cbo_bomba_2},
                                                        {"Encerrante inicial", txt_encerrante_inicial}};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QLabel(QString::fromUtf8(calcula[i].first), frm_calcula_encerrante);
        r->setBuddy(calcula[i].second);
        gradeCalcula->addWidget(r, i, 0);
        gradeCalcula->addWidget(calcula[i].second, i, 1);
    }
    gradeCalcula->addWidget(cmd_ok2, 4, 0);
    gradeCalcula->addWidget(cmd_cancelar2, 4, 1);
    // No layout of the dialog holds this frame. It stays hidden until cmd_encerrante_Click sizes
    // it, places it and raises it over the other controls.
    frm_calcula_encerrante->setVisible(false);

    cmd_novo = Botao(this, "cmd_novo", QStringLiteral("&Novo"));
    cmd_alterar = Botao(this, "cmd_alterar", QStringLiteral("&Alterar"));
    cmd_excluir = Botao(this, "cmd_excluir", QStringLiteral("&Excluir"));
    cmd_pesquisa = Botao(this, "cmd_pesquisa", QStringLiteral("&Pesquisa"));
    cmd_sair = Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    frm_move = new QFrame(this);
    frm_move->setObjectName(QStringLiteral("frm_move"));
    cmd_primeiro = Botao(frm_move, "cmd_primeiro", QStringLiteral("|<"));
    cmd_anterior = Botao(frm_move, "cmd_anterior", QStringLiteral("<"));
    cmd_proximo = Botao(frm_move, "cmd_proximo", QStringLiteral(">"));
    cmd_ultimo = Botao(frm_move, "cmd_ultimo", QStringLiteral(">|"));
    auto* moves = new QHBoxLayout(frm_move);
    moves->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) moves->addWidget(b);
    cmd_ok = Botao(this, "cmd_ok", QStringLiteral("&Ok"));
    cmd_cancelar = Botao(this, "cmd_cancelar", QStringLiteral("&Cancelar"));
    // The caption waits for Form_Load, which knows the direction of the transfer. The fiscal set
    // gets none, as BotoesEdicao keeps the button hidden there.
    cmd_transfere_dados_lmc = Botao(this, "cmd_transfere_dados_lmc", QString());
    cmd_encerrante = Botao(this, "cmd_encerrante", QStringLiteral("Ca&lcula Encerrante"));

    // The moves show while browsing, the editing buttons while typing: they take turns in one
    // place, each keeping its size while hidden, so the row fits a 1024-pixel screen and never
    // changes width between the two.
    auto* edicao = new QWidget(this);
    auto* linhaEdicao = new QHBoxLayout(edicao);
    linhaEdicao->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {cmd_ok, cmd_cancelar, cmd_transfere_dados_lmc, cmd_encerrante}) {
        b->setParent(edicao);
        linhaEdicao->addWidget(b);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{frm_move, cmd_ok, cmd_cancelar, cmd_transfere_dados_lmc, cmd_encerrante}) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }
    auto* botoes = new QGridLayout;
    int coluna = 0;
    for (QWidget* w : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa}) botoes->addWidget(w, 0, coluna++);
    // After the four buttons the counter is 4, so the moves and the editing buttons share column
    // 4. Column 5 then takes the spare width and the exit button goes to column 6, at the right
    // edge.
    botoes->addWidget(frm_move, 0, coluna, Qt::AlignLeft);
    botoes->addWidget(edicao, 0, coluna++);
    botoes->setColumnStretch(coluna, 1);
    botoes->addWidget(cmd_sair, 0, ++coluna);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(frm_dados);
    raiz->addLayout(botoes);

    MSCommAutomacao = new QSerialPort(this);
    MSCommAutomacao->setObjectName(QStringLiteral("MSCommAutomacao"));
    TimerAutomacao.setObjectName(QStringLiteral("TimerAutomacao"));
    TimerAutomacao.setEnabled(false);

    // Key handlers receive the code by reference and set it to 0 once they have used the key.
    // Because focus handlers fill and format boxes, moving the focus in code also has effects on
    // the data.
    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(txtData, [this] { txtData_GotFocus(); })
        .keyPress(txtData, [this](int& k) { txtData_KeyPress(k); })
        .lostFocus(txtData, [this] { txtData_LostFocus(); })
        .keyPress(cbo_periodo, [this](int& k) { cbo_periodo_KeyPress(k); })
        .keyPress(chkSubCaixa, [this](int& k) { chkSubCaixa_KeyPress(k); })
        .lostFocus(chkSubCaixa, [this] { chkSubCaixa_LostFocus(); })
        .keyPress(txtNumeroSubCaixa, [this](int& k) { txtNumeroSubCaixa_KeyPress(k); })
        .keyPress(cbo_bomba, [this](int& k) { cbo_bomba_KeyPress(k); })
        .lostFocus(cbo_bomba, [this] { cbo_bomba_LostFocus(); })
        .gotFocus(txtValorLitro, [this] { txtValorLitro_GotFocus(); })
        .keyPress(txtValorLitro, [this](int& k) { txtValorLitro_KeyPress(k); })
        .lostFocus(txtValorLitro, [this] { txtValorLitro_LostFocus(); })
        .gotFocus(txtAbertura, [this] { txtAbertura_GotFocus(); })
        .keyPress(txtAbertura, [this](int& k) { txtAbertura_KeyPress(k); })
        .lostFocus(txtAbertura, [this] { txtAbertura_LostFocus(); })
        .gotFocus(txtEncerrante, [this] { txtEncerrante_GotFocus(); })
        .keyPress(txtEncerrante, [this](int& k) { txtEncerrante_KeyPress(k); })
        .lostFocus(txtEncerrante, [this] { txtEncerrante_LostFocus(); })
        .gotFocus(txtQuantidade, [this] { txtQuantidade_GotFocus(); })
        .keyPress(txtQuantidade, [this](int& k) { txtQuantidade_KeyPress(k); })
        .lostFocus(txtQuantidade, [this] { txtQuantidade_LostFocus(); })
        .keyPress(txt_tanque, [this](int& k) { txt_tanque_KeyPress(k); })
        .click(cmd_novo, [this] { cmd_novo_Click(); })
        .keyPress(cmd_novo, [this](int& k) { cmd_novo_KeyPress(k); })
        .timer(TimerAutomacao, [this] { TimerAutomacao_Timer(); })
        .click(cmd_alterar, [this] { cmd_alterar_Click(); })
        .click(cmd_excluir, [this] { cmd_excluir_Click(); })
        .click(cmd_pesquisa, [this] { cmd_pesquisa_Click(); })
        .click(cmd_primeiro, [this] { cmd_primeiro_Click(); })
        .click(cmd_anterior, [this] { cmd_anterior_Click(); })
        .click(cmd_proximo, [this] { cmd_proximo_Click(); })
        .click(cmd_ultimo, [this] { cmd_ultimo_Click(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .uncheckedButton(cmd_cancelar)
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .click(cmd_transfere_dados_lmc, [this] { cmd_transfere_dados_lmc_Click(); })
        .click(cmd_encerrante, [this] { cmd_encerrante_Click(); })
        .gotFocus(txtDataInicial, [this] { txtDataInicial_GotFocus(); })
        .keyPress(txtDataInicial, [this](int& k) { txtDataInicial_KeyPress(k); })
        .lostFocus(txtDataInicial, [this] { txtDataInicial_LostFocus(); })
        .gotFocus(txtDataFinal, [this] { txtDataFinal_GotFocus(); })
        .keyPress(txtDataFinal, [this](int& k) { txtDataFinal_KeyPress(k); })
        .lostFocus(txtDataFinal, [this] { txtDataFinal_LostFocus(); })
        .keyPress(cbo_bomba_2, [this](int& k) { cbo_bomba_2_KeyPress(k); })
        .lostFocus(cbo_bomba_2, [this] { cbo_bomba_2_LostFocus(); })
        .gotFocus(txt_encerrante_inicial, [this] { txt_encerrante_inicial_GotFocus(); })
        .keyPress(txt_encerrante_inicial, [this](int& k) { txt_encerrante_inicial_KeyPress(k); })
        .lostFocus(txt_encerrante_inicial, [this] { txt_encerrante_inicial_LostFocus(); })
        .click(cmd_ok2, [this] { cmd_ok2_Click(); })
        .keyDown(cmd_ok2, [this](int& k, int s) { cmd_ok2_KeyDown(k, s); })
        .click(cmd_cancelar2, [this] { cmd_cancelar2_Click(); });

    // The record stays closed to typing until New or Alter opens it. Form_Activate decides the
    // remaining button states once the data is known.
    frm_dados->setEnabled(false);
    for (QPushButton* b : {cmd_ok, cmd_cancelar, cmd_transfere_dados_lmc, cmd_encerrante}) b->setVisible(false);
    resize(760, 330);
}

movimento_bomba::~movimento_bomba() = default;

// Litres between two readings of a meter that returns to zero at `volta`. A closing below the
// opening counts as one turn: 999990 to 15 with a turn of 1000000 gives 1000015 - 999990 = 25.
// Equal readings give 0.
Currency movimento_bomba::LitrosEntre(Currency abertura, Currency encerrante, Currency volta)
{
    if (encerrante < abertura) encerrante += volta;
    return encerrante - abertura;
}

bool movimento_bomba::EmpresaEncerrante10000(int empresa, const QString& nomeEmpresa)
{
    return EmpresaListada(QStringLiteral("EmpresasEncerrante10000"), empresa, nomeEmpresa);
}

// The reading at which the meters of a company start again from zero: 10000 for the listed
// companies, 1000000 for the others. A wrong answer here turns a normal rollover into a huge or
// negative quantity.
Currency movimento_bomba::VoltaDaEmpresa(int empresa, const QString& nomeEmpresa)
{
    return EmpresaEncerrante10000(empresa, nomeEmpresa) ? Currency(10000) : Currency(1000000);
}

Currency movimento_bomba::Volta() const { return VoltaDaEmpresa(gEmpresa, gNomeEmpresa); }

// The selected nozzle as island * 100 + nozzle code, or 0 with no selection. 203 is island 2,
// nozzle 3; callers take it apart with / 100 and % 100, which relies on nozzle codes below 100.
int movimento_bomba::ItemBomba() const
{
    return cbo_bomba->currentIndex() < 0 ? 0 : cbo_bomba->currentData().toInt();
}

// Lines reach the receipt log only when the screen was opened by the request "DigitaEncerrantes",
// or where the fiscal printer or its user is present. Elsewhere the call does nothing.
void movimento_bomba::Log(const QString& texto)
{
    // The log writer puts the time before the line.
    const QString linha = QStringLiteral("Movimento de Bomba: ") + texto;
    if (RetiraGString(1) == u"DigitaEncerrantes") CriaLogCupom(linha);
    if (EcfInstalada() || gNomeUsuario.toUpper() == u"CUPOM FISCAL") CriaLogCupom(linha);
}

// Operation numbers as this screen uses them: 1 opened, 2 new, 3 alter, 4 delete, 5 lookup, 9
// cancel, 10 confirmed data, 11 closed, 12 to 15 first, previous, next and last, 23 transfer. The
// result is dropped here; AjustaVendas, which depends on it, calls GravaAuditoria directly.
void movimento_bomba::Auditoria(int operacao, const QString& t) { GravaAuditoria(1, objectName(), operacao, t); }

// Load, activation, close -----------------------------------------------------------------------

void movimento_bomba::Form_Load()
{
    // A second load would add the set's suffix to the title again and list every nozzle twice.
    if (carregada_) return;
    carregada_ = true;
    CentralizaForm(this);
    // The order of the tests decides: the L.M.C. user works on the LMC table even where a fiscal
    // printer is installed, and the cash table is what remains when neither test holds.
    if (gNomeUsuario == u"L.M.C.") {
        conjunto_ = Conjunto::Lmc;
        tabela_ = QStringLiteral("Movimento_Bomba_LMC");
        setWindowTitle(windowTitle() + QStringLiteral(" - LMC"));
        cmd_transfere_dados_lmc->setText(QStringLiteral("&Transfere p/ LMC"));
    } else if (EcfInstalada() || gNomeUsuario.toUpper() == u"CUPOM FISCAL") {
        conjunto_ = Conjunto::Fiscal;
        tabela_ = QStringLiteral("Movimento_Bomba_Cupom");
        setWindowTitle(windowTitle() + QStringLiteral(" - ECF"));
    } else {
        conjunto_ = Conjunto::Caixa;
        tabela_ = QStringLiteral("Movimento_Bomba");
        cmd_transfere_dados_lmc->setText(QStringLiteral("&Transfere p/Caixa"));
    }
    // This has to precede Form_Activate, whose search for the last movement already reads from the
    // chosen table.
    mov_.setTabela(tabela_);
    if (conjunto_ == Conjunto::Fiscal) {
        // The printer's own date; the library's answer code is not looked at.
        QString data(6, u' '), hora(6, u' ');
        // Only the fiscal set asks the printer. A library that throws leaves the text empty, and
        // the date then falls back to today's.
        try {
            kvt::devices::bematech::Bematech_FI_DataHoraImpressora(data, hora);
        } catch (const std::exception&) {
            data.clear();
        }
        data = data.trimmed();
        // Six digits in the order day, month, year: "150324" becomes 15 March 2024. Blanks or
        // letters convert to 0 and give an invalid date, which the next line replaces.
        dataEcf_ = data.size() == 6 ? QDate(2000 + data.mid(4, 2).toInt(), data.mid(2, 2).toInt(), data.left(2).toInt())
                                    : QDate();
        if (!dataEcf_.isValid()) dataEcf_ = kvt::clock::today();
    }

    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, [Numero da Ilha], [Tipo de Combustivel] FROM Bomba WHERE Empresa = ? ORDER BY Codigo"),
        {gEmpresa});
    cCombustivel combustivel;
    for (int r = 0; r < rs.count(); ++r) {
        const int codigo = rs.at(r, 0).toInt(), ilha = rs.at(r, 1).toInt();
        // A nozzle whose fuel is not registered is still listed, so its movements can be shown and
        // selected.
        const QString nome =
            combustivel.LocalizarCodigo(gEmpresa, rs.at(r, 2).toString()) ? combustivel.Nome : QStringLiteral("Não Cadastrado");
        // Text and data carry the same number: island 2 with nozzle 3 reads "203 - " plus the fuel
        // and holds 203. SelecionaBomba searches for that data value, so both must build it alike.
        cbo_bomba->addItem(QString::number(ilha) + Format(codigo, QStringLiteral("00")) + QStringLiteral(" - ") + nome,
                           ilha * 100 + codigo);
        // This list shows the nozzle code alone, followed by a space. cmd_ok2_Click reads the code
        // back from the text up to that space, so the format is part of the contract.
        cbo_bomba_2->addItem(QString::number(codigo) + QStringLiteral(" - ") + nome, codigo);
    }
    // Four periods are offered whatever the configuration says; quantidadePeriodos_ only decides
    // when PropoeMovimento rolls over to the next day.
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    // A combo box selects its first item as soon as it is filled. Clearing the three selections
    // lets the checks tell "not chosen" from a choice.
    cbo_periodo->setCurrentIndex(-1);
    cbo_bomba->setCurrentIndex(-1);
    cbo_bomba_2->setCurrentIndex(-1);
}

// Reads the settings that proposing and checking depend on. A company without a configuration is
// treated as having one period, one nozzle and one island, and its opening reading stays closed to
// users above level 4.
void movimento_bomba::LeConfiguracao()
{
    cConfiguracao c;
    if (c.LocalizarCodigo(gEmpresa)) {
        quantidadePeriodos_ = c.QuantidadePeriodos;
        quantidadeBicos_ = c.QuantidadeBicos;
        quantidadeIlhas_ = c.QuantidadeIlhas;
        permiteAlterarAbertura_ = c.PermiteAlterarAbertura;
    } else {
        quantidadePeriodos_ = quantidadeBicos_ = quantidadeIlhas_ = 1;
        permiteAlterarAbertura_ = false;
    }
    cEcf ecf;
    // The printer number is found through the serial number in the ini file, and is 1 when that
    // serial is not registered for the company.
    numeroEcf_ = ecf.LocalizarSerie(gEmpresa, LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Serie ECF"), gArquivoIni))
                     ? ecf.NumeroEcf
                     : 1;
    cParametro p;
    // The limit in litres above which ValidaCampos asks for confirmation. It is looked up under 1
    // and not under gEmpresa, and is 5000 when the parameter does not exist.
    quantidadeMaxima_ = p.LocalizarNome(1, QStringLiteral("MOV BOMBA: Quantidade Maxima Por Bico")) ? p.ValorInteiro : 5000;
}

void movimento_bomba::Form_Activate()
{
    Auditoria(1);
    Log(QStringLiteral("Abriu."));
    // Coming back from another window keeps the record and anything half typed. The full start
    // below would reload the last movement over it.
    if (desativada_) {
        desativada_ = false;
        return;
    }
    BotoesEdicao();
    LeConfiguracao();
    if (mov_.LocalizarUltimo(gEmpresa)) {
        // The order of these four calls recurs through the class. Showing the record fills the
        // chave fields the last two calls read, and BotoesNavegacao enables every record button,
        // so it has to run before the calls that restrict altering and deleting.
        MostraMovimento();
        BotoesNavegacao();
        DireitosLinha();
        LiberacaoLmc();
    } else {
        LimpaCampos();
        SomenteNovoSair();
    }
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
    AoAtivar();
}

void movimento_bomba::Form_Deactivate() { desativada_ = true; }

void movimento_bomba::Form_Unload(int&)
{
    // The unload event can arrive more than once; the closing is audited and logged a single time.
    if (fechada_) return;
    fechada_ = true;
    Auditoria(11);
    Log(QStringLiteral("Foi Fechado."));
    AoFechar();
}

// Leaving goes through the wiring, where Form_Unload is attached, so the closing is recorded on
// this way out as well.
void movimento_bomba::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

// Keys --------------------------------------------------------------------------------------------

void movimento_bomba::Form_KeyDown(int& keyCode, int shift)
{
    // The buttons are handed over by position, so their order in the list must stay as it is. The
    // flag tells the helper whether the screen is browsing or editing.
    TeclaMovimento(keyCode, shift, modo_ == Navegando,
                   {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo,
                    cmd_ok, cmd_cancelar});
}

// Button states --------------------------------------------------------------------------------------

bool movimento_bomba::EmpresaForaJanela() const
{
    return kvt::shell::EmpresaForaDaLiberacao();
}

// State for looking at a record: the moves are visible and the editing buttons hidden.
void movimento_bomba::BotoesNavegacao()
{
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_sair}) b->setEnabled(true);
    frm_move->setVisible(true);
    for (QPushButton* b : {cmd_ok, cmd_cancelar, cmd_transfere_dados_lmc, cmd_encerrante}) b->setVisible(false);
    // A company outside the release can still be browsed and searched; only what would write is
    // closed.
    if (EmpresaForaJanela())
        for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir}) b->setEnabled(false);
}

// Base state for everything that is not browsing. Confirm and Cancel end up hidden, so New and
// Alter show them again after calling this; the empty table and the calculation frame rely on them
// staying hidden.
void movimento_bomba::BotoesEdicao()
{
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_pesquisa, cmd_excluir, cmd_sair}) b->setEnabled(false);
    frm_move->setVisible(false);
    cmd_ok->setVisible(false);
    cmd_cancelar->setVisible(false);
    cmd_transfere_dados_lmc->setVisible(conjunto_ != Conjunto::Fiscal);
    cmd_encerrante->setVisible(CalculaEncerranteOferecido());
}

// State for a table without movements of the company. Dropping temChave_ makes deleting stop early
// and keeps Cancel from looking for an old record.
void movimento_bomba::SomenteNovoSair()
{
    BotoesEdicao();
    cmd_novo->setEnabled(!EmpresaForaJanela());
    cmd_sair->setEnabled(true);
    temChave_ = false;
}

// Users of level 5 may alter or delete only inside their own ranges of company, date and period,
// both ends included. Other levels keep what BotoesNavegacao set. The shown record's key is
// tested, so the record has to be shown first.
void movimento_bomba::DireitosLinha()
{
    if (gNivelAcessoUsuario != 5) return;
    const int periodo = chavePeriodo_;
    const bool dentro = mov_.Empresa >= gEmpresaInicial && mov_.Empresa <= gEmpresaFinal && chaveData_ >= gDataInicial &&
                        chaveData_ <= gDataFinal && periodo >= gPeriodoInicial.toInt() && periodo <= gPeriodoFinal.toInt();
    cmd_alterar->setEnabled(dentro);
    cmd_excluir->setEnabled(dentro);
}

// In the LMC set, altering and deleting depend on the book: they are open while it answers "NAO"
// for this fuel and date. The other two sets are not affected.
void movimento_bomba::LiberacaoLmc()
{
    if (conjunto_ != Conjunto::Lmc) return;
    cLivroLmc livro;
    const bool aberto = livro.BuscaLiberacaoLmc(gEmpresa, chaveCombustivel_, chaveData_) == u"NAO";
    cmd_alterar->setEnabled(aberto);
    cmd_excluir->setEnabled(aberto);
}

// Fields -----------------------------------------------------------------------------------------------

void movimento_bomba::LimpaCampos()
{
    // Only the controls are emptied. mov_ and the chave fields keep their values, which is how
    // Cancel finds the way back to the record.
    for (QLineEdit* c : {txtData, txtNumeroSubCaixa, txtValorLitro, txtAbertura, txtEncerrante, txtQuantidade, txt_tanque})
        c->clear();
    lblValorSaida->clear();
    cbo_periodo->setCurrentIndex(-1);
    cbo_bomba->setCurrentIndex(-1);
    chkSubCaixa->setChecked(false);
    txtNumeroSubCaixa->setEnabled(false);
}

// A pair that is not in the list makes findData answer -1, which clears the selection instead of
// keeping the previous nozzle.
void movimento_bomba::SelecionaBomba(int ilha, int bomba)
{
    cbo_bomba->setCurrentIndex(cbo_bomba->findData(ilha * 100 + bomba));
}

void movimento_bomba::MostraMovimento()
{
    // The key as stored is kept apart from mov_, because PreencheRegistro overwrites mov_ with the
    // typed values before the old row is looked up for the update.
    chaveData_ = mov_.Data;
    chavePeriodo_ = mov_.Periodo;
    chaveBomba_ = mov_.CodigoBomba;
    chaveIlha_ = mov_.NumeroIlha;
    chaveSubCaixa_ = mov_.SubCaixa;
    chaveCombustivel_ = mov_.TipoCombustivel;
    chaveAbertura_ = mov_.Abertura;
    chaveEncerrante_ = mov_.Encerrante;
    temChave_ = true;

    txtData->setText(TextoData(mov_.Data));
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(mov_.Periodo));
    txtNumeroSubCaixa->setText(QString::number(mov_.SubCaixa));
    chkSubCaixa->setChecked(mov_.SubCaixa != kSemSubCaixa);
    txtNumeroSubCaixa->setEnabled(mov_.SubCaixa != kSemSubCaixa);
    cBomba bomba;
    // The island comes from the nozzle's own record, not from the movement. The list was built
    // from the nozzle records, so a nozzle that has since changed island is still found.
    if (bomba.LocalizarCodigo(mov_.Empresa, mov_.CodigoBomba)) SelecionaBomba(bomba.NumeroIlha, bomba.Codigo);
    else cbo_bomba->setCurrentIndex(-1);
    txtValorLitro->setText(Format(mov_.PrecoVenda, kPreco));
    txtAbertura->setText(Format(mov_.Abertura, kLitros));
    txtEncerrante->setText(Format(mov_.Encerrante, kLitros));
    txtQuantidade->setText(Format(mov_.QuantidadeSaida, kLitros));
    // The value is worked out each time from litres and price: 100 litres at 5.899 show as 589.90.
    lblValorSaida->setText(Format(mov_.QuantidadeSaida * mov_.PrecoVenda, kLitros));
    txt_tanque->setText(QString::number(mov_.NumeroTanque));
    frm_dados->setEnabled(false);
}

// Prepares a date box for typing. With `sempre` an empty box receives the default date first;
// without it an empty box stays empty.
void movimento_bomba::CampoDataGotFocus(QLineEdit* c, bool sempre)
{
    if (c->text().trimmed().isEmpty() && sempre) c->setText(TextoData(gDataDef));
    c->setText(RetiraBarrasData(c->text()));
    // The first four digits are day and month. With "15032024" the user types over "1503" and
    // keeps the year.
    c->setSelection(0, 4);
}

void movimento_bomba::CampoDataLostFocus(QLineEdit* c)
{
    c->setText(FormataData(c->text().left(10)));
}

// The default date is offered for a new movement only, so altering a record does not bring in a
// date by itself.
void movimento_bomba::txtData_GotFocus() { CampoDataGotFocus(txtData, modo_ == Incluindo); }

void movimento_bomba::txtData_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cbo_periodo->setFocus();
        return;
    }
    FiltraTeclaData(txtData, keyAscii);
}

void movimento_bomba::txtData_LostFocus() { CampoDataLostFocus(txtData); }

void movimento_bomba::cbo_periodo_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    // Straight to the nozzle: passing the sub-cash box would rewrite its number.
    cbo_bomba->setFocus();
}

void movimento_bomba::chkSubCaixa_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    if (chkSubCaixa->isChecked()) {
        // The box is enabled before it gets the focus, since a disabled control cannot take it.
        txtNumeroSubCaixa->setEnabled(true);
        txtNumeroSubCaixa->setFocus();
    } else {
        cbo_bomba->setFocus();
    }
}

// Leaving the check box sets the number anew: 1 when ticked, the number for "no sub-cash" when
// not. The number box is open to typing only in the first case.
void movimento_bomba::chkSubCaixa_LostFocus()
{
    if (chkSubCaixa->isChecked()) {
        txtNumeroSubCaixa->setText(QStringLiteral("001"));
        txtNumeroSubCaixa->setEnabled(true);
    } else {
        txtNumeroSubCaixa->setText(QStringLiteral("999"));
        txtNumeroSubCaixa->setEnabled(false);
    }
}

void movimento_bomba::txtNumeroSubCaixa_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cbo_bomba->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_bomba::cbo_bomba_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txtAbertura->setFocus();
}

// Fills what depends on the nozzle: price, tank and the opening reading. It overwrites those boxes
// on every exit from the list, so anything typed in them earlier is replaced.
void movimento_bomba::cbo_bomba_LostFocus()
{
    if (cbo_bomba->currentIndex() < 0) {
        // The focus is brought back until a nozzle is selected, as price, tank and opening cannot
        // be found without one.
        cbo_bomba->setFocus();
        return;
    }
    const int item = ItemBomba();
    cBomba bomba;
    if (bomba.LocalizarCodigo(gEmpresa, item % 100)) {
        txtValorLitro->setText(Format(bomba.PrecoVenda, QStringLiteral("###0.0000")));
        txt_tanque->setText(QString::number(bomba.NumeroTanque));
    } else {
        // A nozzle that is not registered gets price 0, and the tank box keeps its text.
        txtValorLitro->setText(QStringLiteral("0"));
    }
    const int periodo = cbo_periodo->currentIndex() < 0 ? 0 : cbo_periodo->currentData().toInt();
    // Date, period and sub-cash all enter the search for the previous closing reading, so they
    // should be filled before the nozzle. A period not yet chosen is passed as 0.
    txtAbertura->setText(Format(mov_.BuscaUltimoEncerrante(gEmpresa, LeData(txtData->text()), item % 100, periodo,
                                                           txtNumeroSubCaixa->text().toInt()),
                                kLitros));
}

void movimento_bomba::txtValorLitro_GotFocus() { txtValorLitro->selectAll(); }

void movimento_bomba::txtValorLitro_KeyPress(int& keyAscii)
{
    VirgulaDecimal(keyAscii);
    if (keyAscii != 13) return;
    keyAscii = 0;
    txtAbertura->setFocus();
}

void movimento_bomba::txtValorLitro_LostFocus()
{
    // A blank box stays blank instead of becoming a zero price. Prices carry four decimals, where
    // readings use the default of two.
    if (!txtValorLitro->text().trimmed().isEmpty()) kvt::shell::FormataCaixaValor(txtValorLitro, kPreco, 4);
}

// The opening may be edited by levels up to 4, or by anyone when the configuration allows it.
// Others are sent on to the closing reading, which keeps the opening equal to the one proposed.
void movimento_bomba::txtAbertura_GotFocus()
{
    if (gNivelAcessoUsuario <= 4 || permiteAlterarAbertura_) txtAbertura->selectAll();
    else txtEncerrante->setFocus();
}

void movimento_bomba::txtAbertura_KeyPress(int& keyAscii)
{
    VirgulaDecimal(keyAscii);
    if (keyAscii != 13) return;
    keyAscii = 0;
    txtEncerrante->setFocus();
}

void movimento_bomba::txtAbertura_LostFocus()
{
    if (!txtAbertura->text().trimmed().isEmpty()) kvt::shell::FormataCaixaValor(txtAbertura, kLitros);
}

void movimento_bomba::txtEncerrante_GotFocus()
{
    // The opening is offered as the closing, meaning no litres sold. It is selected, so the first
    // digit typed replaces it.
    if (txtEncerrante->text().isEmpty()) txtEncerrante->setText(txtAbertura->text());
    txtEncerrante->selectAll();
}

void movimento_bomba::txtEncerrante_KeyPress(int& keyAscii)
{
    VirgulaDecimal(keyAscii);
    if (keyAscii == 13) {
        keyAscii = 0;
        cmd_ok->setFocus();
    } else if (keyAscii == 18) {
        keyAscii = 0;
        txtEncerrante->setText(txtAbertura->text());
        cmd_ok->setFocus();
    }
}

// Derives litres and value from the two readings. Opening 1000, closing 1250 and price 5.899 give
// 250 litres and 1474.75. Opening and price must already be in their boxes, because a later change
// to them alone does not run this again.
void movimento_bomba::txtEncerrante_LostFocus()
{
    if (txtEncerrante->text().trimmed().isEmpty()) return;
    const auto encerrante = kvt::shell::FormataCaixaValor(txtEncerrante, kLitros);
    // A text that is not a number leaves quantity and value as they were; ValidaCampos refuses it
    // when confirming.
    if (!encerrante) return;
    const Currency litros = LitrosEntre(valorDe(txtAbertura), *encerrante, Volta());
    txtQuantidade->setText(Format(litros, kLitros));
    // The price is read with four decimals here, as two would round 5.899 to 5.90 and change the
    // value.
    lblValorSaida->setText(Format(litros * valorDe(txtValorLitro, 4), kLitros));
}

void movimento_bomba::txtQuantidade_GotFocus()
{
    // The quantity is typed by hand only in mode 2 of gFlagLmc. In the other modes it follows from
    // the readings, so the focus passes on to the confirm button.
    if (gFlagLmc != 2) {
        cmd_ok->setFocus();
        return;
    }
    txtQuantidade->selectAll();
}

void movimento_bomba::txtQuantidade_KeyPress(int& keyAscii)
{
    VirgulaDecimal(keyAscii);
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok->setFocus();
}

// The reverse of txtEncerrante_LostFocus: in mode 2 the litres are given and the closing reading
// follows. Opening 1000 with 250 litres gives a closing of 1250.
void movimento_bomba::txtQuantidade_LostFocus()
{
    if (gFlagLmc != 2) return;
    // A small sum may be typed in the box; "100+50" is replaced by its result before it is read as
    // a number.
    if (CelulaTemOperador(txtQuantidade->text())) txtQuantidade->setText(TextoSimples(CalculaCelula(txtQuantidade->text())));
    if (txtQuantidade->text().trimmed().isEmpty()) return;
    const auto lidos = kvt::shell::FormataCaixaValor(txtQuantidade, kLitros);
    if (!lidos) return;
    const Currency litros = *lidos;
    txtEncerrante->setText(Format(valorDe(txtAbertura) + litros, kLitros));
    cBomba bomba;
    const Currency preco = bomba.LocalizarCodigo(gEmpresa, ItemBomba() % 100) ? bomba.PrecoVenda : Currency{};
    lblValorSaida->setText(Format(litros * preco, kLitros));
}

void movimento_bomba::txt_tanque_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cmd_ok->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

// New movement -------------------------------------------------------------------------------------------

void movimento_bomba::cmd_novo_Click()
{
    Auditoria(2);
    Log(QStringLiteral("Foi Acionado o Botão Novo."));
    LimpaCampos();
    frm_dados->setEnabled(true);
    // The mode is set before any focus moves, because txtData_GotFocus offers the default date
    // only while including. Confirm and Cancel are shown after BotoesEdicao, which hides them.
    modo_ = Incluindo;
    BotoesEdicao();
    cmd_ok->setVisible(true);
    cmd_cancelar->setVisible(true);
    PropoeMovimento();
}

// Proposes the movement that follows the last one stored, so a whole shift can be typed nozzle by
// nozzle. With 3 periods and 8 nozzles, nozzle 8 of period 3 on 15 March is followed by nozzle 1
// of period 1 on 16 March.
void movimento_bomba::PropoeMovimento()
{
    // A separate object does the search, so mov_ keeps its own position. It has to be given the
    // table, as it would not know the set in use.
    cMovimentoBomba ultimo;
    ultimo.setTabela(tabela_);
    if (!ultimo.LocalizarUltimo(gEmpresa)) {
        // With no movement yet there is nothing to follow. The user starts at the date, where the
        // default is filled in.
        txtData->setFocus();
        return;
    }
    txtAbertura->setText(Format(ultimo.Encerrante, kLitros));
    chkSubCaixa->setChecked(ultimo.SubCaixa != kSemSubCaixa);
    txtNumeroSubCaixa->setEnabled(ultimo.SubCaixa != kSemSubCaixa);
    txtNumeroSubCaixa->setText(QString::number(ultimo.SubCaixa));
    int periodo = ultimo.Periodo;
    QDate data = ultimo.Data;
    const int n = ultimo.CodigoBomba;

    auto falhou = [] {
        ui::MsgBox(QStringLiteral("Não foi possível localizar registro."), ui::vbInformation,
                   QStringLiteral("Erro de Integridade"));
    };
    cBomba bomba;
    cBomba fim;
    if (!fim.LocalizarUltimo(gEmpresa)) falhou();
    // After the last nozzle the sequence starts again at the first one, in the next period.
    // Otherwise the last nozzle used is located first, because LocalizarProximo steps on from the
    // record found.
    if (fim.Codigo == n) {
        if (!bomba.LocalizarPrimeiro(gEmpresa)) falhou();
        ++periodo;
    } else {
        if (!bomba.LocalizarCodigo(gEmpresa, n)) falhou();
        else if (!bomba.LocalizarProximo()) falhou();
    }
    // The period may have become one more than the company works with; that is period 1 of the
    // following day.
    if (periodo > quantidadePeriodos_) {
        data = data.addDays(1);
        periodo = 1;
    }
    // Selecting a nozzle in code does not run cbo_bomba_LostFocus, so price, tank and opening are
    // filled in here by hand.
    txtValorLitro->setText(Format(bomba.PrecoVenda, kPreco));
    txt_tanque->setText(QString::number(bomba.NumeroTanque));
    SelecionaBomba(bomba.NumeroIlha, bomba.Codigo);
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(periodo));
    txtData->setText(TextoData(data));
    // Replaces the provisional opening set near the top, which was the closing of a different
    // nozzle in most cases, by the reading found for the nozzle now proposed.
    txtAbertura->setText(Format(mov_.BuscaUltimoEncerrante(gEmpresa, data, bomba.Codigo, periodo, kSemSubCaixa), kLitros));
    txtEncerrante->setFocus();
}

// Altering, deleting, cancelling ---------------------------------------------------------------------------

void movimento_bomba::cmd_alterar_Click()
{
    Auditoria(3);
    Log(QStringLiteral("Foi Acionado o Botão Alterar."));
    // The key boxes are open to editing too. The stored row is later found through the chave
    // fields, so a changed date or nozzle does not lose it.
    modo_ = Alterando;
    BotoesEdicao();
    cmd_alterar->setVisible(true);
    cmd_alterar->setEnabled(false);
    cmd_ok->setVisible(true);
    cmd_cancelar->setVisible(true);
    frm_dados->setEnabled(true);
    // Mode 2 works from litres to reading and the other modes from reading to litres, so editing
    // starts in the box the rest is derived from.
    if (gFlagLmc == 2) {
        txtQuantidade->setMaxLength(20);
        txtQuantidade->setFocus();
    } else {
        txtEncerrante->setFocus();
    }
}

// Deletes the shown movement and gives its litres back to the fuel's stock. The question defaults
// to No, and nothing happens while no record is shown.
void movimento_bomba::cmd_excluir_Click()
{
    Auditoria(4);
    Log(QStringLiteral("Foi Acionado o Botão Excluir."));
    if (!EhData(txtData->text()) || !temChave_) return;
    if (ui::MsgBox(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   QStringLiteral("Exclusão de Registro!")) != ui::vbYes)
        return;
    // Written before the transaction opens, so the confirmed attempt stays on record even when the
    // deletion is refused or undone.
    Auditoria(10, TextoMovimento());
    std::vector<Aviso> avisos;
    bool feito = false;
    auto lida = kvt::records::Releitura::Mantido;
    {
        // The row as stored, locked: one another workstation changed or deleted since it was
        // shown is refused, so its litres are never given back twice nor from a stale copy.
        kvt::db::Transacao t(*gConexao);
        cMovimentoBomba guardado;
        // A transaction that does not open leaves `lida` at Mantido and `feito` false, which leads
        // to the general failure message and not to the one about another workstation.
        if (t.aberta()) lida = guardado.ReleMostrado(mov_);
        // Litres and fuel come from the stored row, not from the boxes. Each step runs only when
        // the one before succeeded, so the commit is reached with both row and stock done, or not
        // at all.
        if (t.aberta() && lida == kvt::records::Releitura::Mantido && guardado.Excluir() &&
            MovimentaEstoque(guardado.TipoCombustivel, guardado.QuantidadeSaida, +1, avisos))
            feito = t.Confirma();
    }
    // The refusal is told after the block has ended, so no lock waits for the user to answer a
    // message box.
    if (lida != kvt::records::Releitura::Mantido) {
        MostraRecusa(lida);
        return;
    }
    // The general failure goes to the front, so the user reads it before the detail that
    // MovimentaEstoque may have added.
    if (!feito)
        avisos.insert(avisos.begin(), {QStringLiteral("Não foi possível excluir este registro"), ui::vbInformation,
                                       QStringLiteral("Erro de Integridade!")});
    MostraAvisos(avisos);
    MostraUltimo();
}

// Used after a deletion and when the shown record is gone. Clearing first means an emptied table
// does not leave the old values on the screen.
void movimento_bomba::MostraUltimo()
{
    LimpaCampos();
    if (mov_.LocalizarUltimo(gEmpresa)) {
        MostraMovimento();
        BotoesNavegacao();
        DireitosLinha();
        LiberacaoLmc();
    } else {
        SomenteNovoSair();
        cmd_novo->setFocus();
    }
}

void movimento_bomba::MostraRecusa(kvt::records::Releitura lida)
{
    ui::MsgBox(kvt::records::TextoReleitura(lida), ui::vbExclamation, kAtencao);
    modo_ = Navegando;
    cmd_alterar->setVisible(true);
    // The record is read again by its old key, since mov_ may hold typed values by now. A record
    // deleted, or no longer under that key, gives way to the last one.
    if (lida == kvt::records::Releitura::Excluido ||
        !mov_.LocalizarCodigo(gEmpresa, chaveData_, chavePeriodo_, chaveBomba_, chaveSubCaixa_)) {
        MostraUltimo();
        return;
    }
    LimpaCampos();
    MostraMovimento();
    BotoesNavegacao();
    DireitosLinha();
    LiberacaoLmc();
    (cmd_alterar->isEnabled() ? cmd_alterar : cmd_novo)->setFocus();
}

// Leaves New or Alter and returns to the record the chave fields name. After a run of inclusions
// that is the last movement saved, not the one shown before New was pressed.
void movimento_bomba::cmd_cancelar_Click()
{
    Auditoria(9);
    Log(QStringLiteral("Foi Acionado o Botão Cancelar."));
    LimpaCampos();
    modo_ = Navegando;
    cmd_alterar->setVisible(true);
    // Read again from the table and not from memory, because mov_ may hold values from a
    // confirmation that failed.
    if (temChave_ && mov_.LocalizarCodigo(gEmpresa, chaveData_, chavePeriodo_, chaveBomba_, chaveSubCaixa_)) {
        MostraMovimento();
        BotoesNavegacao();
        DireitosLinha();
        LiberacaoLmc();
        if (cmd_alterar->isEnabled()) cmd_alterar->setFocus();
        else cmd_novo->setFocus();
    } else {
        frm_dados->setEnabled(false);
        SomenteNovoSair();
        cmd_novo->setFocus();
    }
}

// Moves --------------------------------------------------------------------------------------------------

void movimento_bomba::cmd_primeiro_Click()
{
    Auditoria(12);
    Log(QStringLiteral("Foi Acionado o Botão Primeiro."));
    // The first movement of the current company: the walk never leaves it.
    if (!mov_.LocalizarPrimeiro(gEmpresa)) {
        ui::MsgBox(QStringLiteral("Não há registro nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    MostraMovimento();
    BotoesNavegacao();
    DireitosLinha();
    LiberacaoLmc();
    // The focus goes to the only direction that leads further; the last record does the same with
    // the opposite button.
    cmd_proximo->setFocus();
}

void movimento_bomba::cmd_ultimo_Click()
{
    Auditoria(15);
    Log(QStringLiteral("Foi Acionado o Botão Ultimo."));
    if (!mov_.LocalizarUltimo(gEmpresa)) {
        ui::MsgBox(QStringLiteral("Não há registro nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    MostraMovimento();
    BotoesNavegacao();
    DireitosLinha();
    LiberacaoLmc();
    cmd_anterior->setFocus();
}

void movimento_bomba::cmd_proximo_Click()
{
    Auditoria(14);
    Log(QStringLiteral("Foi Acionado o Botão Próximo."));
    // The step starts from the record mov_ holds. At the end the shown record stays, and the focus
    // moves to the button that leads back.
    if (!temChave_ || !mov_.LocalizarProximo()) {
        cmd_anterior->setFocus();
        ui::MsgBox(QStringLiteral("Fim de Arquivo."), ui::vbExclamation, kAtencao);
        return;
    }
    MostraMovimento();
    BotoesNavegacao();
    DireitosLinha();
    LiberacaoLmc();
}

void movimento_bomba::cmd_anterior_Click()
{
    Auditoria(13);
    Log(QStringLiteral("Foi Acionado o Botão Anterior."));
    // Mirror of the step forward: at the beginning the shown record stays and the focus goes to
    // the next button.
    if (!temChave_ || !mov_.LocalizarAnterior()) {
        cmd_proximo->setFocus();
        ui::MsgBox(QStringLiteral("Início de Arquivo."), ui::vbExclamation, kAtencao);
        return;
    }
    MostraMovimento();
    BotoesNavegacao();
    DireitosLinha();
    LiberacaoLmc();
}

// Lookup ------------------------------------------------------------------------------------------------

void movimento_bomba::cmd_pesquisa_Click()
{
    Auditoria(5);
    // gString is a global through which screens pass requests and answers. It is emptied for the
    // lookup's answer and restored at the end, because cmd_ok_Click and Log still test it for
    // "DigitaEncerrantes".
    const QString guardado = gString;
    if (!gString.isEmpty() && RetiraGString(1) == u"DigitaEncerrantes") Log(QStringLiteral("Foi Acionado o Botão Pesquisa."));
    Log(QStringLiteral("Foi Acionado o Botão Pesquisa."));
    gString.clear();
    std::unique_ptr<QWidget> tela(kvt::shell::CriaTela(QStringLiteral("consulta_movimento_bomba")));
    // A screen that could not be created, or is no dialog, gives a null cast and is skipped; the
    // empty answer then leaves the shown record alone.
    if (auto* d = qobject_cast<QDialog*>(tela.get())) ui::ShowModal(d);
    tela.reset();
    if (!gString.isEmpty()) {
        const QDate data = LeData(RetiraGString(1));
        // The answer is a list of fields: the first is the date, the second the period, the fourth
        // the nozzle and the fifth the sub-cash. The third is not needed for the key.
        const int periodo = RetiraGString(2).toInt(), bomba = RetiraGString(4).toInt(), sub = RetiraGString(5).toInt();
        gString.clear();
        if (mov_.LocalizarCodigo(gEmpresa, data, periodo, bomba, sub)) {
            MostraMovimento();
            BotoesNavegacao();
            DireitosLinha();
            LiberacaoLmc();
        } else {
            ui::MsgBox(QStringLiteral("Não foi possível localizar registro"), ui::vbInformation,
                       QStringLiteral("Erro de Integridade!"));
        }
    }
    gString = guardado;
}

// Confirming ---------------------------------------------------------------------------------------------

bool movimento_bomba::ValidaCampos()
{
    auto recusa = [](const QString& m, QWidget* foco) { return kvt::shell::RecusaCampo(m, foco, kAtencao); };
    // The checks stop at the first failure, which names the problem and points to its box. The
    // order follows the way the boxes are filled.
    const QDate data = LeData(txtData->text());
    if (!data.isValid()) return recusa(QStringLiteral("Informe a data do movimento."), txtData);
    // With a fiscal printer, only level 1 may use a date other than the printer's. Form_Load fills
    // that date in the fiscal set alone, so the validity test leaves the L.M.C. user free of this
    // rule.
    if (EcfInstalada() && gNivelAcessoUsuario != 1 && dataEcf_.isValid() && data != dataEcf_)
        return recusa(QStringLiteral("A data do movimento não pode ser diferente que ") + TextoData(dataEcf_) + u'.', txtData);
    if (cbo_periodo->currentIndex() < 0) return recusa(QStringLiteral("Selecione o periodo."), cbo_periodo);
    if (cbo_bomba->currentIndex() < 0) return recusa(QStringLiteral("Selecione a bomba."), cbo_bomba);
    // A text that is no number is refused as one not given.
    if (!kvt::shell::ValorDaCaixa(txtValorLitro, 4))
        return recusa(QStringLiteral("Informe o valor do litro."), txtValorLitro);
    if (txtAbertura->text().trimmed().isEmpty() || !kvt::shell::ValorDaCaixa(txtAbertura))
        return recusa(QStringLiteral("Informe o número de abertura."), txtAbertura);
    if (txtEncerrante->text().trimmed().isEmpty() || !kvt::shell::ValorDaCaixa(txtEncerrante))
        return recusa(QStringLiteral("Informe o número do encerrante."), txtEncerrante);
    if (txt_tanque->text().trimmed().isEmpty()) return recusa(QStringLiteral("Informe o número do tanque."), txt_tanque);
    // Over the limit the user must confirm, with No as default. A closing typed too low usually
    // lands here first: opening 1000 and closing 900 count as a full turn, 999900 litres with a
    // turn of 1000000.
    if (valorDe(txtQuantidade) > Currency(quantidadeMaxima_)) {
        if (ui::MsgBox(QStringLiteral("A quantidade máxima por bico é de: ") + Format(quantidadeMaxima_, QStringLiteral("###,##0")) +
                           QStringLiteral("\r\nPor este motivo a quantidade está acima de uma normalidade padrão!\r\n"
                                          "Deseja realmente manter esta quantidade?"),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kAtencao) != ui::vbYes)
            return recusa(QStringLiteral("A quantidade deve ser menor."), txtEncerrante);
        // A confirmed large quantity ends the checks, so the question about a lower closing is not
        // asked on top of it.
        return true;
    }
    // This is the case of a real rollover: 999990 to 15 is just 25 litres, below the usual limit,
    // yet the closing is lower and has to be confirmed.
    if (valorDe(txtEncerrante) < valorDe(txtAbertura)) {
        if (ui::MsgBox(QStringLiteral("O encerrante está menor que a abertura!\nDeseja realmente manter este encerrante menor?"),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kAtencao) != ui::vbYes)
            return recusa(QStringLiteral("O encerrante deve ser maior."), txtEncerrante);
    }
    return true;
}

// Whether typing is released for this date and period. The user "CUPOM FISCAL" is exempt; for
// others the shared check receives the two boxes as well.
bool movimento_bomba::VerificaLiberacaoDigitacao2()
{
    if (gNomeUsuario.toUpper() == u"CUPOM FISCAL") return true;
    return kvt::shell::LiberacaoDigitacao(LeData(txtData->text()), cbo_periodo->currentText(), txtData, cbo_periodo);
}

// Built from the boxes and not from mov_, so the audit shows what was typed, before any
// conversion. The nozzle appears as the combined number, 203 for island 2 and nozzle 3.
QString movimento_bomba::TextoMovimento() const
{
    return QStringLiteral("Dt:") + txtData->text() + QStringLiteral(" Per:") + cbo_periodo->currentText() +
           QStringLiteral(" SubCaixa:") + txtNumeroSubCaixa->text() + QStringLiteral(" Bico:") + QString::number(ItemBomba()) +
           QStringLiteral(" Abert:") + txtAbertura->text() + QStringLiteral(" Abert:") + txtEncerrante->text();
}

// Moves the boxes into mov_, overwriting the record it held. Code that still needs the record as
// shown must copy it first, as the alteration does. ValidaCampos has to pass before this, because
// an unreadable number would silently become zero.
void movimento_bomba::PreencheRegistro()
{
    const int item = ItemBomba();
    cBomba bomba;
    const bool temBomba = bomba.LocalizarCodigo(gEmpresa, item % 100);
    mov_.Empresa = gEmpresa;
    mov_.Data = LeData(txtData->text());
    mov_.Periodo = cbo_periodo->currentData().toInt();
    mov_.SubCaixa = txtNumeroSubCaixa->text().trimmed().toInt();
    mov_.CodigoBomba = item % 100;
    // Integer division drops the nozzle part: 203 / 100 is 2.
    mov_.NumeroIlha = item / 100;
    mov_.Abertura = valorDe(txtAbertura);
    mov_.Encerrante = valorDe(txtEncerrante);
    mov_.QuantidadeSaida = valorDe(txtQuantidade);
    // Cost and fuel come from the nozzle's record, while the selling price is the one in the box.
    // An unregistered nozzle leaves cost 0 and an empty fuel.
    mov_.PrecoCusto = temBomba ? bomba.PrecoCusto : Currency{};
    mov_.PrecoVenda = valorDe(txtValorLitro, 4);
    mov_.TipoCombustivel = temBomba ? bomba.TipoCombustivel : QString();
    mov_.NumeroTanque = txt_tanque->text().trimmed().toInt();
}

// Books litres on the fuel's stock: +1 gives them back, -1 takes them out. False makes the caller
// give up its transaction. Messages are collected and not shown here, so no box waits for the user
// while the transaction is open.
bool movimento_bomba::MovimentaEstoque(const QString& combustivel, Currency litros, int sinal, std::vector<Aviso>& avisos)
{
    cCombustivel c;
    if (!c.LocalizarCodigo(gEmpresa, combustivel)) {
        // Nothing to post to: the movement stands, the user is told.
        avisos.push_back({QStringLiteral("Não foi possível localizar este registro."), ui::vbInformation,
                          QStringLiteral("Erro de Integridade")});
        return true;
    }
    // One statement: two tills posting the same fuel at once never lose each other's litres.
    if (c.AtualizaQuantidade(gEmpresa, combustivel, sinal > 0 ? litros : Currency{} - litros)) return true;
    avisos.push_back({QStringLiteral("Não foi possível alterar este registro."), ui::vbInformation,
                      QStringLiteral("Erro de Integridade")});
    return false;
}

void movimento_bomba::MostraAvisos(const std::vector<Aviso>& avisos)
{
    for (const Aviso& a : avisos) ui::MsgBox(a.texto, a.estilo, a.titulo);
}

// Confirms a new movement or an alteration. A new one leads on to the next proposal and the screen
// stays in New; an alteration returns to browsing. Refused checks leave boxes and mode untouched
// for another try.
void movimento_bomba::cmd_ok_Click()
{
    Log(QStringLiteral("Foi Acionado o Botão OK."));
    try {
        if (!ValidaCampos()) return;
        if (!VerificaLiberacaoDigitacao2()) return;
        std::vector<Aviso> avisos;
        if (modo_ == Incluindo) {
            Auditoria(10, TextoMovimento());
            PreencheRegistro();
            bool feito = false;
            {
                // The movement and its stock are one posting: a refused row moves no stock.
                kvt::db::Transacao t(*gConexao);
                // The row goes first and the stock after it. If the stock cannot be posted, the
                // commit is not reached and the row does not stay either.
                if (t.aberta() && mov_.Incluir() && MovimentaEstoque(mov_.TipoCombustivel, mov_.QuantidadeSaida, -1, avisos))
                    feito = t.Confirma();
            }
            if (!feito) {
                avisos.insert(avisos.begin(), {QStringLiteral("Não foi possível incluir este registro!"), ui::vbInformation,
                                               QStringLiteral("Erro de Verificação!")});
                // Mode and boxes stay as they are, so the user can correct the movement and
                // confirm again.
                MostraAvisos(avisos);
                return;
            }
            // The saved movement becomes the one Cancel returns to, since the screen goes on to
            // the next proposal without showing this record.
            chaveData_ = mov_.Data;
            chavePeriodo_ = mov_.Periodo;
            chaveBomba_ = mov_.CodigoBomba;
            chaveIlha_ = mov_.NumeroIlha;
            chaveSubCaixa_ = mov_.SubCaixa;
            chaveCombustivel_ = mov_.TipoCombustivel;
            chaveAbertura_ = mov_.Abertura;
            chaveEncerrante_ = mov_.Encerrante;
            temChave_ = true;
            MostraAvisos(avisos);
            // In a run started by "DigitaEncerrantes", the last nozzle ends the typing. The number
            // of nozzles is compared with a nozzle code, which works where the codes run from 1
            // without gaps.
            if (RetiraGString(1) == u"DigitaEncerrantes" && mov_.CodigoBomba == quantidadeBicos_) {
                kvt::shell::EventWiring::of(this)->unloadMe();
                // The next request is put in place after the unload is asked for, as Form_Unload
                // logs through Log, which still tests the old request.
                gString = QStringLiteral("cupom_complementar|@|");
                return;
            }
            LimpaCampos();
            PropoeMovimento();
            return;
        }
        if (modo_ != Alterando) return;
        // Two audit lines record the change: the old values from the chave fields, then the new
        // ones from the boxes. Both are written before the transaction and stay if it fails.
        Auditoria(10, QStringLiteral("De: Dt:") + TextoData(chaveData_) + QStringLiteral(" Per:") + QString::number(chavePeriodo_) +
                          QStringLiteral(" SubCaixa:") + QString::number(chaveSubCaixa_) + QStringLiteral(" Bico:") +
                          QString::number(chaveBomba_) + QStringLiteral(" Abert:") + TextoSimples(chaveAbertura_) +
                          QStringLiteral(" Abert:") + TextoSimples(chaveEncerrante_));
        Auditoria(10, QStringLiteral("Para: ") + TextoMovimento());
        // The record as shown must be copied before PreencheRegistro overwrites mov_. It is what
        // the stored row is compared with, and what tells which fields the user edited.
        const cMovimentoBomba mostrado = mov_;
        PreencheRegistro();
        bool feito = false;
        auto lida = kvt::records::Releitura::Mantido;
        {
            // The row as stored, locked (one another workstation changed or deleted since it was
            // shown is refused), its litres back, the stored row with the edits written, the new
            // litres off: all or nothing.
            kvt::db::Transacao t(*gConexao);
            cMovimentoBomba guardado;
            if (t.aberta()) lida = guardado.ReleMostrado(mostrado);
            if (lida == kvt::records::Releitura::Mantido) {
                // The edits are laid over the row just read, so fields the user did not touch keep
                // their stored values. The merged row then replaces the typed one in mov_.
                cMovimentoBomba editado = guardado;
                editado.AplicaEdicoes(mostrado, mov_);
                mov_ = editado;
            }
            // The old litres return to the old fuel, the row is updated under its old key, and the
            // new litres leave the new fuel. A change from 100 to 120 litres books +100 and -120,
            // a net 20 out; with a changed nozzle each fuel gets its own part.
            if (t.aberta() && lida == kvt::records::Releitura::Mantido &&
                MovimentaEstoque(guardado.TipoCombustivel, guardado.QuantidadeSaida, +1, avisos) &&
                mov_.Alterar(gEmpresa, chaveData_, chavePeriodo_, chaveBomba_, chaveSubCaixa_) &&
                MovimentaEstoque(mov_.TipoCombustivel, mov_.QuantidadeSaida, -1, avisos))
                feito = t.Confirma();
        }
        if (lida != kvt::records::Releitura::Mantido) {
            MostraRecusa(lida);
            return;
        }
        // After a failure the chave fields keep the old key, so the reload below brings back the
        // record as it is stored.
        if (!feito) {
            avisos.insert(avisos.begin(), {QStringLiteral("Não foi possível alterar este registro!"), ui::vbInformation,
                                           QStringLiteral("Erro de Verificação!")});
        } else {
            // Date, period, nozzle or sub-cash may have been edited; the row is now found under
            // the new key only.
            chaveData_ = mov_.Data;
            chavePeriodo_ = mov_.Periodo;
            chaveBomba_ = mov_.CodigoBomba;
            chaveSubCaixa_ = mov_.SubCaixa;
            chaveCombustivel_ = mov_.TipoCombustivel;
        }
        MostraAvisos(avisos);
        if (!mov_.LocalizarCodigo(gEmpresa, chaveData_, chavePeriodo_, chaveBomba_, chaveSubCaixa_)) {
            ui::MsgBox(QStringLiteral("Não foi possível localizar registro"), ui::vbInformation,
                       QStringLiteral("Erro de Integridade!"));
        } else {
            // In mode 2 a changed quantity affects the readings that follow, so they are
            // recalculated for this nozzle from this date. The record is read once more
            // afterwards, because its own readings may have changed too.
            if (gFlagLmc == 2) {
                if (!mov_.CalculaEncerrantes(gEmpresa, chaveData_, chaveBomba_))
                    ui::MsgBox(QStringLiteral("Erro ao recalcular encerrantes."), ui::vbInformation,
                               QStringLiteral("Erro de Integridade"));
                mov_.LocalizarCodigo(gEmpresa, chaveData_, chavePeriodo_, chaveBomba_, chaveSubCaixa_);
            }
            MostraMovimento();
        }
        modo_ = Navegando;
        cmd_alterar->setVisible(true);
        BotoesNavegacao();
        DireitosLinha();
        LiberacaoLmc();
        cmd_novo->setFocus();
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("Erro na rotina: cmd_ok"), ui::vbCritical, QStringLiteral("Erro não Identificado!"));
    }
}

// Transfers between the sets -----------------------------------------------------------------------------

void movimento_bomba::cmd_transfere_dados_lmc_Click()
{
    // The same test as in Form_Load, so the direction matches the caption on the button. The
    // fiscal set does not get here by the button, which it never shows.
    if (gNomeUsuario == u"L.M.C.") {
        Auditoria(23, QStringLiteral("Transferencia Para LMC"));
        TransfereDadosLMC();
    } else {
        Auditoria(23, QStringLiteral("Transferencia Para Caixa"));
        TransfereDadosCaixa();
    }
    // Cancelling first brings mode and buttons back to browsing. The last movement is then
    // searched again, as the transfer may have added later ones.
    cmd_cancelar_Click();
    if (mov_.LocalizarUltimo(gEmpresa)) {
        MostraMovimento();
        BotoesNavegacao();
        DireitosLinha();
        LiberacaoLmc();
    } else {
        SomenteNovoSair();
    }
}

namespace {

// Outcome of a transfer. With all flags false there was nothing to transfer. A failed deletion may
// stand beside a successful copy, while a failed copy or recalculation clears the other flags,
// since everything was undone.
struct ResultadoTransferencia {
    bool transferiu = false;
    bool falhouExclusao = false;
    bool falhouCopia = false;       // the movements could not be written: nothing of them stays
    bool falhouRecalculo = false;   // the readings could not be recomputed: nothing of them stays
};

// Steps 1 to 5 of both transfers (and, for the LMC set, the recalculation), the questions first:
// the delete, the copy and the recalculation are then one transaction, so a failure leaves the
// target as it was. Nothing when the user said No.
std::optional<ResultadoTransferencia> Transfere(cMovimentoBomba& destino, const QString& origem, const QString& fimTitulo,
                                                bool recalcula, const QString& tela)
{
    cMovimentoBomba ultimo;
    ultimo.setTabela(destino.Tabela());
    // The start is the last date already in the target, and that day is included because it may be
    // incomplete. An empty target starts at 1900, which takes in everything.
    const QDate inicio = ultimo.LocalizarUltimo(gEmpresa) ? ultimo.Data : QDate(1900, 1, 1);
    if (ui::MsgBox(QStringLiteral("Na empresa ") + gNomeEmpresa + QStringLiteral("\nSerá transferido o movimento de bomba apartir da data ") +
                       inicio.toString(kData) + QStringLiteral(".\n\nDeseja realmente fazer esta transferência?"),
                   ui::vbYesNo + ui::vbDefaultButton2, QStringLiteral("Transfere o Movimento de Bomba ") + fimTitulo) != ui::vbYes)
        return std::nullopt;
    // The audit line is written once the user has agreed and before the transaction, so it stays
    // even when the transfer is undone.
    GravaAuditoria(1, tela, 10, QStringLiteral("Empresa:") + QString::number(gEmpresa) + QStringLiteral(" A Partir de:") +
                                    inicio.toString(kData));
    // The start day may already have rows in the target, which is why its deletion is offered. No
    // is the default and does not stop the transfer.
    const bool exclui = ui::MsgBox(QStringLiteral("É aconselhavel excluir o movimento de bomba da data ") + inicio.toString(kData) +
                                       QStringLiteral(".\n\nDeseja excluir automaticamente?"),
                                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                   QStringLiteral("Exclusão de Registros")) == ui::vbYes;
    ResultadoTransferencia r;
    // Opened on the target's own connection, as the delete, the copy and the recalculation all run
    // through that object.
    kvt::db::Transacao t(destino.conexao());
    if (!t.aberta()) {
        r.falhouCopia = true;
        return r;
    }
    if (exclui) {
        // A failed delete does not stop the copy.
        kvt::db::Passo passo(destino.conexao());
        r.falhouExclusao = !destino.ExcluirData(gEmpresa, inicio);
        if (!passo.Fecha()) r.falhouExclusao = true;
    }
    // The count separates "nothing new" from a failure, since the copy answers false to both. It
    // is taken after the deletion, which may make rows of the start day new again.
    const int novas = destino.ContaMovimentoNovo(gEmpresa, inicio, origem);
    r.transferiu = destino.TransfereMovimento(gEmpresa, inicio, origem);
    if (novas > 0 && !r.transferiu) {
        // The copy itself failed: nothing of this transfer stays.
        t.Cancela();
        // The rollback also undid the deletion, so one message about the whole transfer is enough.
        r.falhouExclusao = false;
        r.falhouCopia = true;
        return r;
    }
    // A copy whose readings cannot be recalculated is not kept, as its openings and closings might
    // not join up with those before them.
    if (r.transferiu && recalcula && !destino.CalculaEncerrantes(gEmpresa, inicio, 0)) {
        t.Cancela();
        r.transferiu = false;
        r.falhouExclusao = false;
        r.falhouRecalculo = true;
        return r;
    }
    // A failed commit wipes out what was achieved so far, so the result is replaced as a whole and
    // not only marked.
    if (!t.Confirma()) r = ResultadoTransferencia{.falhouCopia = true};
    return r;
}

// The end of a transfer told: done, nothing to transfer, or not done and why.
void AvisaTransferencia(const ResultadoTransferencia& r, const QString& fimResultado)
{
    // A failed deletion is told on its own and does not exclude the success message after it,
    // because the copy goes on without it.
    if (r.falhouExclusao)
        ui::MsgBox(QStringLiteral("Não foi possível excluir registros"), ui::vbInformation, QStringLiteral("Erro de Verificação"));
    if (r.falhouRecalculo)
        ui::MsgBox(QStringLiteral("Erro ao recalcular encerrantes."), ui::vbInformation, QStringLiteral("Erro de Integridade"));
    if (r.transferiu) {
        ui::MsgBox(QStringLiteral("A empresa ") + gNomeEmpresa + QStringLiteral("\nEstá com o movimento de bomba transferido ") +
                       fimResultado,
                   ui::vbInformation, QStringLiteral("Transferência Concluida!"));
    } else if (r.falhouCopia || r.falhouRecalculo) {
        ui::MsgBox(QStringLiteral("A empresa ") + gNomeEmpresa + QStringLiteral("\nNão teve o movimento de bomba transferido ") +
                       fimResultado +
                       (r.falhouRecalculo ? QStringLiteral("\nOs encerrantes não puderam ser recalculados.")
                                          : QStringLiteral("\nNão foi possível gravar o movimento.")),
                   ui::vbInformation, QStringLiteral("Transferência Não Concluida!"));
    } else {
        ui::MsgBox(QStringLiteral("A empresa ") + gNomeEmpresa + QStringLiteral("\nNão tem movimento de bomba à ser transferido ") +
                       fimResultado,
                   ui::vbInformation, QStringLiteral("Transferência Não Concluida!"));
    }
}

void ErroNaRotina(const QString& rotina)
{
    ui::MsgBox(QStringLiteral("Erro na rotina: ") + rotina, ui::vbCritical, QStringLiteral("Erro não Identificado!"));
}

}  // namespace

// Brings the fiscal printer's movements into the cash table. It works on an object of its own, so
// the record shown through mov_ is not disturbed, and the readings are copied without
// recalculation.
void movimento_bomba::TransfereDadosCaixa()
{
    cMovimentoBomba destino;
    destino.setTabela(tabela_);
    try {
        const auto r = Transfere(destino, QStringLiteral("Movimento_Bomba_Cupom"), QStringLiteral("da Pista para o do Caixa!"),
                                 false, objectName());
        if (r) AvisaTransferencia(*r, QStringLiteral("para o Caixa."));
    } catch (const std::exception&) {
        ErroNaRotina(QStringLiteral("TransfereDadosCaixa"));
    }
}

// Brings the cash movements into the LMC table, recalculates the readings and then joins the
// periods of each day. Together with TransfereDadosCaixa it forms a chain: fiscal table, cash
// table, LMC table.
void movimento_bomba::TransfereDadosLMC()
{
    cMovimentoBomba destino;
    destino.setTabela(tabela_);
    // An unexpected error is told and the transfer goes on with its next step: the periods.
    try {
        const auto r =
            Transfere(destino, QStringLiteral("Movimento_Bomba"), QStringLiteral("para o L.M.C.!"), true, objectName());
        // A No from the user ends the whole operation, periods included. A transfer that failed or
        // found nothing still goes on to the periods.
        if (!r) return;
        AvisaTransferencia(*r, QStringLiteral("para o L.M.C.!"));
    } catch (const std::exception&) {
        ErroNaRotina(QStringLiteral("TransfereDadosLMC"));
    }
    ui::MsgBox(QStringLiteral("O sistema irá acumular os períodos!\nIsto pode demorar alguns minutos."), ui::vbInformation,
               QStringLiteral("Transferência para o LMC"));
    try {
        // Each pass asks for the next day that still has periods to join, and an invalid date
        // means none is left. Joining a day must therefore take it out of that answer.
        QDate dia = destino.BuscaUltimaData(gEmpresa);
        // Starts as an invalid date, so the comparison cannot stop the first pass.
        QDate anterior;
        while (dia.isValid()) {
            // A day answered again right after it was joined would never end the loop.
            if (dia == anterior || !destino.AcumulaPeriodos(gEmpresa, dia)) {
                ui::MsgBox(QStringLiteral("Erro ao acumular períodos!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
                return;
            }
            anterior = dia;
            dia = destino.BuscaUltimaData(gEmpresa);
        }
    } catch (const std::exception&) {
        ErroNaRotina(QStringLiteral("TransfereDadosLMC"));
        return;
    }
    ui::MsgBox(QStringLiteral("A empresa ") + gNomeEmpresa + QStringLiteral("\nEstá com os períodos acumulados."), ui::vbInformation,
               QStringLiteral("Operação Concluida!"));
}

// The "Calcula Encerrante" frame ---------------------------------------------------------------------------

namespace {
// Litres as the audit texts carry them: decimal comma, no thousands, no trailing zeros.
QString LitrosAuditoria(kvt::Currency c) { return c.toPlainString().replace(u'.', u','); }
}  // namespace

// The single condition for the calculation frame: the LMC set with gFlagLmc at 2. The button's
// visibility, its click, the frame's confirmation and AjustaVendas all depend on it, so a shortcut
// cannot get past a hidden button.
bool movimento_bomba::CalculaEncerranteOferecido() const { return conjunto_ == Conjunto::Lmc && gFlagLmc == 2; }

void movimento_bomba::cmd_encerrante_Click()
{
    if (!CalculaEncerranteOferecido()) return;
    // Closes the record buttons and hides Confirm and Cancel while the frame is open;
    // FechaFrameEncerrante restores them.
    BotoesEdicao();
    // In front of the other controls, at the top, 1800 twips from the left.
    frm_calcula_encerrante->adjustSize();
    // At 15 twips to the pixel this is 120 pixels.
    frm_calcula_encerrante->move(1800 / 15, 0);
    frm_calcula_encerrante->setVisible(true);
    frm_calcula_encerrante->raise();
    txtDataInicial->setFocus();
}

// Here the default date is offered in any mode, as the frame does not belong to New or Alter.
void movimento_bomba::txtDataInicial_GotFocus() { CampoDataGotFocus(txtDataInicial, true); }

void movimento_bomba::txtDataInicial_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        txtDataFinal->setFocus();
        return;
    }
    FiltraTeclaData(txtDataInicial, keyAscii);
}

void movimento_bomba::txtDataInicial_LostFocus()
{
    CampoDataLostFocus(txtDataInicial);
    // Proposes a range of a single day. The final date is overwritten each time the initial one is
    // left, so a longer range is typed after it.
    if (EhData(txtDataInicial->text())) txtDataFinal->setText(txtDataInicial->text());
}

void movimento_bomba::txtDataFinal_GotFocus() { CampoDataGotFocus(txtDataFinal, true); }

void movimento_bomba::txtDataFinal_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cbo_bomba_2->setFocus();
        return;
    }
    FiltraTeclaData(txtDataFinal, keyAscii);
}

void movimento_bomba::txtDataFinal_LostFocus() { CampoDataLostFocus(txtDataFinal); }

void movimento_bomba::cbo_bomba_2_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txt_encerrante_inicial->setFocus();
}

void movimento_bomba::cbo_bomba_2_LostFocus()
{
    const QDate inicio = LeData(txtDataInicial->text());
    // Without a nozzle or a valid initial date there is nothing to look up. Unlike the main nozzle
    // list, the focus is free to leave, so the frame can be cancelled at once.
    if (cbo_bomba_2->currentIndex() < 0 || !inicio.isValid()) return;
    txt_encerrante_inicial->setText(
        TextoSimples(mov_.BuscaEncerranteInicial(gEmpresa, inicio, cbo_bomba_2->currentData().toInt(), 1)));
}

void movimento_bomba::txt_encerrante_inicial_GotFocus() { txt_encerrante_inicial->selectAll(); }

void movimento_bomba::txt_encerrante_inicial_KeyPress(int& keyAscii)
{
    VirgulaDecimal(keyAscii);
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok2->setFocus();
}

void movimento_bomba::txt_encerrante_inicial_LostFocus()
{
    if (!txt_encerrante_inicial->text().trimmed().isEmpty())
        kvt::shell::FormataCaixaValor(txt_encerrante_inicial, kLitros);
}

// Checks made before a calculation, in the order of the frame's boxes. They do not cover
// AjustaVendas, which handles missing values by itself.
bool movimento_bomba::ValidaCampos2()
{
    auto recusa = [](const QString& m, QWidget* foco) { return kvt::shell::RecusaCampo(m, foco, kAtencao); };
    const QDate inicio = LeData(txtDataInicial->text()), fim = LeData(txtDataFinal->text());
    if (!inicio.isValid()) return recusa(QStringLiteral("Informe a data inicial."), txtDataInicial);
    if (!fim.isValid()) return recusa(QStringLiteral("Informe a data final."), txtDataFinal);
    // Equal dates pass and mean a single day.
    if (fim < inicio) return recusa(QStringLiteral("Data final deve ser maior que a data inicial."), txtDataFinal);
    if (cbo_bomba_2->currentIndex() < 0) return recusa(QStringLiteral("Selecione o bico."), cbo_bomba_2);
    if (txt_encerrante_inicial->text().trimmed().isEmpty() || !kvt::shell::ValorDaCaixa(txt_encerrante_inicial))
        return recusa(QStringLiteral("Informe o número do encerrante inicial."), txt_encerrante_inicial);
    return true;
}

// Common end of the frame, after a calculation as well as after cancelling. The last movement is
// read again because the calculation may have changed its readings.
void movimento_bomba::FechaFrameEncerrante()
{
    frm_calcula_encerrante->setVisible(false);
    // Back to browsing, on the company's last movement as it now stands.
    modo_ = Navegando;
    LimpaCampos();
    frm_dados->setEnabled(false);
    if (mov_.LocalizarUltimo(gEmpresa)) {
        MostraMovimento();
        BotoesNavegacao();
        DireitosLinha();
        LiberacaoLmc();
    } else {
        SomenteNovoSair();
    }
    cmd_sair->setFocus();
}

void movimento_bomba::cmd_ok2_Click()
{
    if (!CalculaEncerranteOferecido() || !ValidaCampos2()) return;
    if (ui::MsgBox(QStringLiteral("Deseja realmente calcular os encerrantes?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   QStringLiteral("Calcula Encerrante!")) == ui::vbYes) {
        // The code is the text before the first space: "3 - " plus the fuel gives 3.
        const int bomba = cbo_bomba_2->currentText().section(u' ', 0, 0).toInt();
        if (mov_.CalculaEncerrantesPeriodo(gEmpresa, LeData(txtDataInicial->text()), LeData(txtDataFinal->text()), bomba,
                                           valorDe(txt_encerrante_inicial)))
            ui::MsgBox(QStringLiteral("Processamento Concluido com Sucesso!"), ui::vbInformation, QStringLiteral("Calcula Encerrante"));
        else
            ui::MsgBox(QStringLiteral("Erro no processamento!"), ui::vbCritical, QStringLiteral("Erro de Processamento"));
    }
    // Reached after success, failure and a No alike; only a refused check keeps the frame open for
    // correction.
    FechaFrameEncerrante();
}

// Raises or lowers the sales of a nozzle over the dates in the frame by the figure in the reading
// box, which serves here as the adjustment. The frame stays open afterwards, unlike after a
// calculation.
void movimento_bomba::AjustaVendas(const QString& sinal)
{
    // Only where the frame is offered: the LMC set in the extended LMC mode.
    if (!CalculaEncerranteOferecido()) return;
    const bool aumenta = sinal == u"+";
    if (ui::MsgBox(aumenta ? QStringLiteral("Deseja realmente AUMENTAR as vendas?") : QStringLiteral("Deseja realmente DIMINUIR as vendas?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   aumenta ? QStringLiteral("AUMENTA Vendas!") : QStringLiteral("DIMINUI Vendas!")) != ui::vbYes)
        return;
    // Without the frame's checks: a field that holds no date or number makes the class answer
    // false and nothing is changed.
    const QString leitura = txt_encerrante_inicial->text().trimmed();
    const auto ajuste = kvt::shell::ValorDaCaixa(txt_encerrante_inicial, 2, true);
    const bool numero = !leitura.isEmpty() && ajuste.has_value();
    // With no nozzle selected 0 is passed on, where the calculation would have asked for one.
    const int bomba = cbo_bomba_2->currentIndex() < 0 ? 0 : cbo_bomba_2->currentData().toInt();
    // The LMC book's sales change: every row changed is audited with its litres before and after,
    // in the transaction of the change.
    bool feito = false;
    // A blank or unreadable adjustment opens no transaction and ends in the error message.
    if (numero) {
        kvt::db::Transacao t(mov_.conexao());
        std::vector<cMovimentoBomba::VendaAjustada> ajustadas;
        feito = t.aberta() && mov_.AjustaVendas(gEmpresa, sinal, LeData(txtDataInicial->text()), LeData(txtDataFinal->text()),
                                                bomba, *ajuste, &ajustadas);
        for (const cMovimentoBomba::VendaAjustada& a : ajustadas) {
            // The first audit line that cannot be written stops the rest, and the commit is then
            // skipped, so no change stays without its record.
            if (!feito) break;
            feito = GravaAuditoria(1, objectName(), 26,
                                   QStringLiteral("Bico:") + QString::number(bomba) + QStringLiteral(" Data:") +
                                       a.data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" P:") +
                                       QString::number(a.periodo) + QStringLiteral(" De:") + LitrosAuditoria(a.de) +
                                       QStringLiteral(" Para:") + LitrosAuditoria(a.para));
        }
        // Success needs the adjustment, its audit lines and the commit; the message below reports
        // on all three together.
        feito = feito && t.Confirma();
    }
    ui::MsgBox(feito ? QStringLiteral("Processamento Concluído!") : QStringLiteral("Erro no Processamento!"));
}

// With the focus on the frame's confirm button, Ctrl+A raises the sales and Ctrl+D lowers them.
// The code is set to 0 before the question appears, so the key is already used up.
void movimento_bomba::cmd_ok2_KeyDown(int& keyCode, int shift)
{
    if ((shift & kvt::shell::vbCtrlMask) == 0) return;
    if (keyCode == 'A') {
        keyCode = 0;
        AjustaVendas(QStringLiteral("+"));
    } else if (keyCode == 'D') {
        keyCode = 0;
        AjustaVendas(QStringLiteral("-"));
    }
}

void movimento_bomba::cmd_cancelar2_Click()
{
    // The text tells this button apart from the main Cancel in the audit, as both use operation 9.
    Auditoria(9, QStringLiteral("Cancelar2"));
    FechaFrameEncerrante();
}

}  // namespace kvt::pumps
