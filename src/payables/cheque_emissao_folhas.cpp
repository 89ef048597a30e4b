/*
 * The screen keeps one cheque in cheque_: finding fills it, MostraRegistro copies it to the boxes,
 * and GravaRegistro copies the boxes back and writes it. The base screen owns the states and calls
 * the overrides here, while the event handlers fill in proposals, move the focus and keep
 * dependent boxes in step. dataLembrada_ and numeroLembrado_ hold the date and number the cheque
 * has in the register, so both can be edited and the row still be found. gString brings back the
 * choice of the lookup, and gDataDef carries the last valid date of issue to the next cheque.
 * Printing takes the text of the boxes and changes nothing in the register.
 */
#include "payables/cheque_emissao_folhas.h"

#include "payables/cheque_consulta.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt::payables {

namespace {

// An invalid date gives an empty text, so a cheque without a settlement or due date shows an empty
// box.
QString textoData(const QDate& d) { return d.isValid() ? Format(d, QStringLiteral("dd/mm/yyyy")) : QString(); }

QPushButton* botaoCalendario(QWidget* pai, const char* nome)
{
    return kvt::shell::Botao(pai, nome, QStringLiteral("..."));
}

}  // namespace

// Builds the boxes, lays them out, wires the events and only then loads the accounts. The list of
// payees waits for the first activation, because its starting content depends on the user.
frm_emissao_cheques_folhas::frm_emissao_cheques_folhas(QWidget* parent)
    : TelaCadastro(QStringLiteral("frm_emissao_cheques_folhas"), parent)
{
    using kvt::shell::Botao;
    using kvt::shell::Campo;
    using kvt::shell::CampoData;
    setWindowTitle(QStringLiteral("Emissão de Cheques"));
    // Opening rows at every activation (written by the screen) and the closing row; the screen
    // has its buttons only.
    setAuditoriaSoFechamento();
    setTeclasFuncao(false);

    fra_dados = new QGroupBox(this);
    fra_dados->setObjectName(QStringLiteral("fra_dados"));
    cbo_conta = new QComboBox(fra_dados);
    cbo_conta->setObjectName(QStringLiteral("cbo_conta"));
    txt_numero = Campo(fra_dados, "txt_numero");
    msk_data_emissao = CampoData(fra_dados, "msk_data_emissao");
    cmd_data_emissao = botaoCalendario(fra_dados, "cmd_data_emissao");
    txt_valor = Campo(fra_dados, "txt_valor");
    txt_valor->setAlignment(Qt::AlignRight);
    lbl_extenso = new QLabel(fra_dados);
    lbl_extenso->setObjectName(QStringLiteral("lbl_extenso"));
    lbl_extenso->setWordWrap(true);
    cbo_favorecido = new QComboBox(fra_dados);
    cbo_favorecido->setObjectName(QStringLiteral("cbo_favorecido"));
    txt_favorecido = Campo(fra_dados, "txt_favorecido");
    cmd_fornecedores = Botao(fra_dados, "cmd_fornecedores", QStringLiteral("Fo&rnecedores"));
    cmd_funcionarios = Botao(fra_dados, "cmd_funcionarios", QStringLiteral("F&uncionários"));
    txt_historico = Campo(fra_dados, "txt_historico");
    msk_data_vencimento = CampoData(fra_dados, "msk_data_vencimento");
    cmd_data_vencimento = botaoCalendario(fra_dados, "cmd_data_vencimento");
    // The situation and the type each have a group box of their own as parent. Qt makes radio
    // buttons exclusive among those of one parent, so a choice in one group leaves the other
    // alone.
    auto* fra_situacao = new QGroupBox(QStringLiteral("S&ituação"), fra_dados);
    fra_situacao->setObjectName(QStringLiteral("fra_situacao"));
    opt_aberto = new QRadioButton(QStringLiteral("Aberto"), fra_situacao);
    opt_aberto->setObjectName(QStringLiteral("opt_aberto"));
    opt_baixado = new QRadioButton(QStringLiteral("Baixado"), fra_situacao);
    opt_baixado->setObjectName(QStringLiteral("opt_baixado"));
    opt_cancelado = new QRadioButton(QStringLiteral("Cancelado"), fra_situacao);
    opt_cancelado->setObjectName(QStringLiteral("opt_cancelado"));
    msk_data_baixa = CampoData(fra_dados, "msk_data_baixa");
    cmd_data_baixa = botaoCalendario(fra_dados, "cmd_data_baixa");
    auto* fra_tipo = new QGroupBox(QStringLiteral("&Tipo de Cheque"), fra_dados);
    fra_tipo->setObjectName(QStringLiteral("fra_tipo"));
    opt_formulario = new QRadioButton(QStringLiteral("Formulário Contínuo"), fra_tipo);
    opt_formulario->setObjectName(QStringLiteral("opt_formulario"));
    opt_folha = new QRadioButton(QStringLiteral("Folha Avulsa"), fra_tipo);
    opt_folha->setObjectName(QStringLiteral("opt_folha"));
    // This is only the starting type. LimpaCampos does not touch the pair, so a new cheque begins
    // with the type last shown or chosen.
    opt_formulario->setChecked(true);
    cbo_cheque_posse = new QComboBox(fra_dados);
    cbo_cheque_posse->setObjectName(QStringLiteral("cbo_cheque_posse"));
    cmd_imprimir = Botao(this, "cmd_imprimir", QStringLiteral("&Imprimir"));
    cmd_copia = Botao(this, "cmd_copia", QStringLiteral("&Cópia"));

    auto* situacoes = new QHBoxLayout(fra_situacao);
    for (QRadioButton* o : {opt_aberto, opt_baixado, opt_cancelado}) situacoes->addWidget(o);
    auto* tipos = new QHBoxLayout(fra_tipo);
    tipos->addWidget(opt_formulario);
    tipos->addWidget(opt_folha);
    auto* g = new QGridLayout(fra_dados);
    int linha = 0;
    // Adds one row: the label, its box and up to two buttons beside it, then steps linha. The
    // buddy makes the letter marked with & in the label move the focus to the box. Widgets placed
    // without par must step linha themselves, or the next row would land on top of them.
    auto par = [&](const char* texto, QWidget* w, QWidget* extra = nullptr, QWidget* extra2 = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(texto), fra_dados);
        l->setBuddy(w);
        g->addWidget(l, linha, 0);
        g->addWidget(w, linha, 1);
        if (extra) g->addWidget(extra, linha, 2);
        if (extra2) g->addWidget(extra2, linha, 3);
        ++linha;
    };
    par("&Número da Conta", cbo_conta);
    par("&Número do Cheque", txt_numero);
    par("Data de &Emissão", msk_data_emissao, cmd_data_emissao);
    par("&Valor do Cheque", txt_valor);
    par("Extenso", lbl_extenso);
    par("&Favorecido", cbo_favorecido, cmd_fornecedores, cmd_funcionarios);
    // The name box goes without a label into the row under the list it is filled from.
    g->addWidget(txt_favorecido, linha++, 1);
    par("&Histórico", txt_historico);
    par("&Data do Vencimento", msk_data_vencimento, cmd_data_vencimento);
    g->addWidget(fra_situacao, linha++, 1, 1, 3);
    par("Data da &Baixa", msk_data_baixa, cmd_data_baixa);
    g->addWidget(fra_tipo, linha++, 1, 1, 3);
    par("Cheque em posse", cbo_cheque_posse);
    areaCampos()->addWidget(fra_dados);
    auto* impressao = new QHBoxLayout;
    impressao->addStretch(1);
    impressao->addWidget(cmd_imprimir);
    impressao->addWidget(cmd_copia);
    areaCampos()->addLayout(impressao);

    eventos()
        .activate([this] { Form_Activate(); })
        .lostFocus(cbo_conta, [this] { cbo_conta_LostFocus(); })
        .keyPress(txt_numero, [this](int& k) { txt_numero_KeyPress(k); })
        .gotFocus(msk_data_emissao, [this] { msk_data_emissao_GotFocus(); })
        .lostFocus(msk_data_emissao, [this] { msk_data_emissao_LostFocus(); })
        .click(cmd_data_emissao, [this] { cmd_data_emissao_Click(); })
        .keyPress(txt_valor, [this](int& k) { txt_valor_KeyPress(k); })
        .lostFocus(txt_valor, [this] { txt_valor_LostFocus(); })
        .click(cmd_fornecedores, [this] { cmd_fornecedores_Click(); })
        .click(cmd_funcionarios, [this] { cmd_funcionarios_Click(); })
        .gotFocus(cbo_favorecido, [this] { cbo_favorecido->setCurrentIndex(-1); })
        .lostFocus(cbo_favorecido, [this] { cbo_favorecido_LostFocus(); })
        .keyPress(txt_favorecido, [this](int& k) { txt_favorecido_KeyPress(k); })
        .keyPress(txt_historico, [this](int& k) { txt_historico_KeyPress(k); })
        .click(cmd_data_vencimento, [this] { cmd_data_vencimento_Click(); })
        .click(cmd_data_baixa, [this] { cmd_data_baixa_Click(); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .click(cmd_copia, [this] { cmd_copia_Click(); });
    // Leaving the situation with "Aberto" chosen clears the settlement date.
    for (QRadioButton* o : {opt_aberto, opt_baixado, opt_cancelado})
        eventos().lostFocus(o, [this] { opt_aberto_LostFocus(); }, o->objectName() + QStringLiteral("_LostFocus"));
    // Enter walks the fields (the boxes with key handlers of their own move in them).
    const std::pair<QWidget*, QWidget*> ordem[] = {
        {msk_data_emissao, txt_valor},     {cbo_favorecido, txt_historico}, {msk_data_vencimento, cmd_ok},
        {opt_aberto, msk_data_baixa},      {opt_baixado, msk_data_baixa},   {opt_cancelado, msk_data_baixa},
        {msk_data_baixa, cmd_ok},          {opt_formulario, txt_valor},     {opt_folha, txt_valor},
    };
    // Each handler keeps its own copy of the target pointer, because ordem is gone once the
    // constructor ends. Keys other than Enter pass through unchanged.
    for (const auto& [de, para] : ordem) {
        QWidget* proximo = para;
        eventos().keyPress(de, [proximo](int& k) {
            if (k != 13) return;
            k = 0;
            proximo->setFocus();
        });
    }
    // For a new cheque with an account chosen, leaving the list also runs cbo_conta_LostFocus,
    // which sends the focus on, so Enter ends in the amount and not in the date. While browsing,
    // Enter is swallowed and the focus stays.
    eventos().keyPress(cbo_conta, [this](int& k) {
        if (k != 13) return;
        k = 0;
        if (estado() != Estado::Navegando) msk_data_emissao->setFocus();
    });

    // The codes must stay 1, 2, 3 in the order of the list: GravaRegistro stores the code, but
    // MostraRegistro finds the entry by position, as code minus one.
    const std::pair<const char*, int> posses[] = {{"1 Favorecido", 1}, {"2 Escritorio", 2}, {"3 Pista", 3}};
    for (const auto& [texto, codigo] : posses) cbo_cheque_posse->addItem(QString::fromLatin1(texto), codigo);
    cbo_cheque_posse->setCurrentIndex(-1);
    CarregaContas();
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
}

// Offers the accounts of the current company and those of company 0, which are common to all
// companies. The code is kept as text beside the name, the form in which codigoConta returns it
// and MostraRegistro searches for it.
void frm_emissao_cheques_folhas::CarregaContas()
{
    cbo_conta->clear();
    const auto rs = gConexao->AbreRecordset(QStringLiteral(R"(SELECT Codigo, Nome FROM PortadorFinanceiro
 WHERE (Empresa = ? OR Empresa = 0) AND [Instituicao Financeira] = 1
 ORDER BY Nome)"),
                                            {gEmpresa});
    for (int r = 0; r < rs.count(); ++r) cbo_conta->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toString());
    // Qt selects the first entry added to an empty list; without this line an account would look
    // chosen that nobody picked.
    cbo_conta->setCurrentIndex(-1);
}

// Fills the one list with either suppliers or employees in situation 'A', and sets the button of
// the loaded kind in bold. The choice in the list is lost, but the name already in txt_favorecido
// stays.
void frm_emissao_cheques_folhas::CarregaFavorecidos(Favorecidos qual)
{
    const bool fornecedores = qual == Favorecidos::Fornecedores;
    QFont negrito = cmd_fornecedores->font();
    negrito.setBold(fornecedores);
    cmd_fornecedores->setFont(negrito);
    negrito.setBold(!fornecedores);
    cmd_funcionarios->setFont(negrito);
    cbo_favorecido->clear();
    const auto rs = gConexao->AbreRecordset(
        fornecedores ? QStringLiteral("SELECT Codigo, Nome FROM Fornecedor WHERE Empresa = ? ORDER BY Nome")
                     : QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' ORDER BY Nome"),
        {gEmpresa});
    for (int r = 0; r < rs.count(); ++r) cbo_favorecido->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    cbo_favorecido->setCurrentIndex(-1);
}

// Runs whenever the window becomes active, not just when it opens. The audit row is written each
// time, the rest is done once.
void frm_emissao_cheques_folhas::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura, QString());
    // Without this guard, coming back from another window would reload the payees, drop the choice
    // and pull the focus to cmd_novo in the middle of an entry.
    if (ativada_) return;
    ativada_ = true;
    CarregaFavorecidos(UsuarioAbreFuncionarios(gNomeUsuario) ? Favorecidos::Funcionarios : Favorecidos::Fornecedores);
    cmd_novo->setFocus();
}

// Gives the letter stored in the register, or an empty text when no option is checked. That
// happens after showing a cheque with an unknown situation, and VerificaCampos then asks for a
// choice.
QString frm_emissao_cheques_folhas::situacao() const
{
    if (opt_aberto->isChecked()) return QStringLiteral("A");
    if (opt_baixado->isChecked()) return QStringLiteral("B");
    if (opt_cancelado->isChecked()) return QStringLiteral("C");
    return QString();
}

QString frm_emissao_cheques_folhas::codigoConta() const
{
    return cbo_conta->currentIndex() < 0 ? QString() : cbo_conta->currentData().toString();
}

// A box that yields no amount counts as zero, and zero or less leaves the words blank.
void frm_emissao_cheques_folhas::MostraExtenso()
{
    const kvt::Currency v = kvt::shell::ValorDaCaixa(txt_valor).value_or(kvt::Currency());
    lbl_extenso->setText(v > kvt::Currency() ? ValorExtenso(v) : QString());
}

// Empties the boxes only; cheque_ and the remembered key are left as they are. A new cheque starts
// as open, and printing stays off because there is nothing stored to print.
void frm_emissao_cheques_folhas::LimpaCampos()
{
    cbo_conta->setCurrentIndex(-1);
    txt_numero->clear();
    for (QLineEdit* d : {msk_data_emissao, msk_data_vencimento, msk_data_baixa}) d->clear();
    txt_valor->clear();
    lbl_extenso->clear();
    cbo_favorecido->setCurrentIndex(-1);
    txt_favorecido->clear();
    txt_historico->clear();
    opt_aberto->setChecked(true);
    cbo_cheque_posse->setCurrentIndex(-1);
    cmd_imprimir->setEnabled(false);
    cmd_copia->setEnabled(false);
}

// Shows cheque_ and remembers its date and number before the user can edit them. GravaRegistro and
// ExcluiRegistro need these old values to find the row.
void frm_emissao_cheques_folhas::MostraRegistro()
{
    dataLembrada_ = cheque_.Data;
    numeroLembrado_ = cheque_.Numero;
    // An account missing from the list gives -1, so the box shows no account and a change cannot
    // be saved until one is chosen.
    cbo_conta->setCurrentIndex(cbo_conta->findData(cheque_.NumeroConta));
    txt_numero->setText(cheque_.Numero);
    msk_data_emissao->setText(textoData(cheque_.Data));
    txt_valor->setText(Format(cheque_.Valor, QStringLiteral("###,##0.00")));
    lbl_extenso->setText(cheque_.Valor > kvt::Currency() ? ValorExtenso(cheque_.Valor) : QString());
    cbo_favorecido->setCurrentIndex(-1);
    txt_favorecido->setText(cheque_.Nome);
    txt_historico->setText(cheque_.Historico);
    (cheque_.TipoCheque == int(TipoCheque::FolhaAvulsa) ? opt_folha : opt_formulario)->setChecked(true);
    // No option for a situation that is none of the three.
    for (QRadioButton* o : {opt_aberto, opt_baixado, opt_cancelado}) o->setAutoExclusive(false);
    // Exclusivity has to be off here, since Qt refuses to uncheck the checked button of an
    // exclusive group. With a situation such as "X", the option of the cheque shown before would
    // otherwise stay checked.
    opt_aberto->setChecked(cheque_.Situacao == QLatin1String("A"));
    opt_baixado->setChecked(cheque_.Situacao == QLatin1String("B"));
    opt_cancelado->setChecked(cheque_.Situacao == QLatin1String("C"));
    for (QRadioButton* o : {opt_aberto, opt_baixado, opt_cancelado}) o->setAutoExclusive(true);
    msk_data_vencimento->setText(textoData(cheque_.DataVencimento));
    msk_data_baixa->setText(textoData(cheque_.DataBaixa));
    // Code 2 selects position 1, "2 Escritorio". Code 0, stored when nothing was chosen, and codes
    // above 3 select nothing.
    cbo_cheque_posse->setCurrentIndex(cheque_.ChequePosse >= 1 && cheque_.ChequePosse <= 3 ? cheque_.ChequePosse - 1 : -1);
    // A shown cheque is read-only until HabilitaCampos opens the fields.
    fra_dados->setEnabled(false);
    const bool navegando = estado() == Estado::Navegando;
    cmd_imprimir->setEnabled(navegando);
    cmd_copia->setEnabled(navegando);
}

// Opens the fields for an entry or locks them again. Printing is possible only with the fields
// locked and a cheque present, so a half-edited cheque is not printed.
void frm_emissao_cheques_folhas::HabilitaCampos(bool habilita, bool novo)
{
    // This must come before setFocus below, because a disabled widget does not accept the focus. A
    // new cheque starts at the account, a change at the payee's name.
    fra_dados->setEnabled(habilita);
    cmd_imprimir->setEnabled(!habilita && temRegistro());
    cmd_copia->setEnabled(!habilita && temRegistro());
    if (!habilita) return;
    (novo ? static_cast<QWidget*>(cbo_conta) : txt_favorecido)->setFocus();
}

// Returns at the first rule broken, with the message, its title and the box concerned. The order
// of the checks is therefore the order in which the user is asked.
kvt::shell::Verificacao frm_emissao_cheques_folhas::VerificaCampos()
{
    const QString atencao = QStringLiteral("Atenção!");
    if (cbo_conta->currentIndex() < 0) return {QStringLiteral("Selecione uma conta."), atencao, cbo_conta};
    if (txt_numero->text().trimmed().isEmpty()) return {QStringLiteral("Informe o número do cheque."), atencao, txt_numero};
    const QDate emissao = kvt::shell::DataDoCampo(msk_data_emissao);
    if (!emissao.isValid()) return {QStringLiteral("Informe a data de emissão."), atencao, msk_data_emissao};
    // The situation is read ahead of its own check because the rule for the amount depends on it.
    // An empty one is treated here like an open cheque and refused further down.
    const QString s = situacao();
    const auto valor = kvt::shell::ValorDaCaixa(txt_valor);
    // A cancelled cheque may be kept with amount zero.
    if (s != QLatin1String("C") && !(valor.value_or(kvt::Currency()) > kvt::Currency()))
        return {QStringLiteral("Informe o valor do cheque."), atencao, txt_valor};
    // Matters for cancelled cheques, which skip the check above: an empty box passes and is stored
    // as zero, but text that is no amount is refused.
    if (!valor && !txt_valor->text().trimmed().isEmpty())
        return {QStringLiteral("Informe o valor do cheque."), atencao, txt_valor};
    if (txt_historico->text().trimmed().isEmpty()) return {QStringLiteral("Informe o historico."), atencao, txt_historico};
    if (s.isEmpty()) return {QStringLiteral("Escolha uma situação."), atencao, opt_aberto};
    // The due date is optional. If there is one, it may be the day of issue but not earlier.
    const QDate vencimento = kvt::shell::DataDoCampo(msk_data_vencimento);
    if (vencimento.isValid() && vencimento < emissao)
        return {QStringLiteral("Data de vencimento deve ser igual maior que ") + msk_data_emissao->text() + u'.', atencao,
                msk_data_vencimento};
    // Settled and cancelled cheques both need a settlement date, on or after the day of issue.
    if (s != QLatin1String("A")) {
        const QDate baixa = kvt::shell::DataDoCampo(msk_data_baixa);
        if (!baixa.isValid()) return {QStringLiteral("Informe a data da baixa."), atencao, msk_data_baixa};
        if (baixa < emissao)
            return {QStringLiteral("Data da baixa deve ser igual maior que ") + msk_data_emissao->text() + u'.', atencao,
                    msk_data_baixa};
    }
    return kvt::shell::Verificacao::ok();
}

// Takes the boxes into cheque_, writes it, and reads it back under its new date and number.
// VerificaCampos is expected to have passed: the values are not checked again here.
bool frm_emissao_cheques_folhas::GravaRegistro(bool novo)
{
    // A change starts from the cheque as stored: one changed, settled or deleted at another
    // workstation since it was shown is refused.
    cChequeFolha gravado;
    // Has to run before the boxes are copied, while cheque_ still holds the cheque as it was
    // shown; afterwards the comparison would be with the user's edits.
    if (!novo && !ConfereGravado(gravado, cheque_)) return false;
    // This copy serves twice: AplicaEdicoes gets it beside the edited cheque, and a refused write
    // puts it back.
    const cChequeFolha mostrado = cheque_;
    cheque_.Empresa = gEmpresa;
    cheque_.Numero = txt_numero->text().trimmed();
    cheque_.Data = kvt::shell::DataDoCampo(msk_data_emissao);
    cheque_.Valor = kvt::shell::ValorDaCaixa(txt_valor).value_or(kvt::Currency());
    cheque_.Nome = txt_favorecido->text();
    cheque_.Historico = txt_historico->text();
    cheque_.Situacao = situacao();
    cheque_.DataVencimento = kvt::shell::DataDoCampo(msk_data_vencimento);
    // An open cheque has no settlement date.
    cheque_.DataBaixa = cheque_.Situacao == QLatin1String("A") ? QDate() : kvt::shell::DataDoCampo(msk_data_baixa);
    cheque_.TipoCheque = opt_folha->isChecked() ? int(TipoCheque::FolhaAvulsa) : int(TipoCheque::FormularioContinuo);
    cheque_.NumeroConta = codigoConta();
    // 0 stands for no choice, and MostraRegistro turns it back into an empty list.
    cheque_.ChequePosse = cbo_cheque_posse->currentIndex() < 0 ? 0 : cbo_cheque_posse->currentData().toInt();
    if (!novo) {
        // The edits go onto the freshly read cheque, and that one is written, not the one built
        // from the boxes.
        gravado.AplicaEdicoes(mostrado, cheque_);
        cheque_ = gravado;
    } else if (cheque_.Numero == proposto_ && cheque_.NumeroConta == contaProposta_) {
        // The number the screen proposed may have gone to another workstation's cheque since: it
        // is proposed again here, with the cheques' writes of every other workstation held until
        // this save ends. A number typed by hand is the sheet's own and stays as typed.
        if (!gConexao->TravaEscritas(QStringLiteral("Cheque_Folha"))) return false;
        // If "000124" was proposed and another workstation has since saved it as the highest
        // number, this save takes "000125". Number and account must both equal the proposal; the
        // same number under another account counts as typed by hand.
        cheque_.Numero = Format(cheque_.BuscaProximoNumero(gEmpresa, cheque_.NumeroConta), QStringLiteral("000000"));
    }
    // A change is addressed by the remembered date and number, since cheque_ may already carry new
    // ones.
    const bool gravou = novo ? cheque_.Incluir() : cheque_.Alterar(gEmpresa, dataLembrada_, numeroLembrado_);
    if (!gravou) {
        // The cheque as loaded stays the one the next Ok compares.
        cheque_ = mostrado;
        return false;
    }
    // The remembered key moves on only after the write succeeded; until then the row is still
    // under the old one.
    dataLembrada_ = cheque_.Data;
    numeroLembrado_ = cheque_.Numero;
    return cheque_.LocalizarCodigo(gEmpresa, dataLembrada_, numeroLembrado_);
}

// A refused insert is told as an error; a refused change keeps the base's message.
bool frm_emissao_cheques_folhas::MostraFalhaGravacao()
{
    // False leaves the telling to the base screen, true says that the message has been shown here.
    if (estado() != Estado::Incluindo) return false;
    kvt::ui::MsgBox(QStringLiteral("Não foi possível incluir este registro!"), kvt::ui::vbCritical,
                    TituloFalhaGravacao());
    return true;
}

// Runs before the usual question, so a refused number ends the deletion without asking. Text
// without digits converts to 0, as does a number too large for 64 bits, and both are refused too.
bool frm_emissao_cheques_folhas::ConfirmaExclusao()
{
    // A number without value ("0", "000000") is never deleted.
    if (SomenteNumeros(txt_numero->text()).toLongLong() <= 0) return false;
    return TelaCadastro::ConfirmaExclusao();
}

// The delete runs only if the stored cheque still agrees with the one shown, and it is made on the
// freshly read copy under the remembered key.
bool frm_emissao_cheques_folhas::ExcluiRegistro()
{
    cChequeFolha gravado;
    return ConfereGravado(gravado, cheque_) && gravado.Excluir(gEmpresa, dataLembrada_, numeroLembrado_);
}

// On success the cheque found is in cheque_ and the result is true. The helper avisa returns
// false, so a failed move can show its message and report the failure in one statement.
bool frm_emissao_cheques_folhas::LocalizaRegistro(Movimento movimento)
{
    const QString atencao = QStringLiteral("Atenção!");
    const auto avisa = [&](const char* texto) {
        kvt::ui::MsgBox(QString::fromUtf8(texto), kvt::ui::vbInformation, atencao);
        return false;
    };
    switch (movimento) {
    case Movimento::Primeiro:
        // LocalizarPrimeiro takes no company as argument, so the record must carry it beforehand.
        cheque_.Empresa = gEmpresa;
        if (cheque_.LocalizarPrimeiro()) return true;
        return avisa("Não há registros nesta empresa.");
    case Movimento::Anterior:
        // Without a current cheque there is no place to step from; the search is skipped and the
        // user gets the same message as at the start of the register.
        if (temRegistro() && cheque_.LocalizarAnterior()) return true;
        return avisa("Início de Arquivo.");
    case Movimento::Proximo:
        if (temRegistro() && cheque_.LocalizarProximo()) return true;
        return avisa("Fim de Arquivo.");
    case Movimento::Ultimo:
        // The one move that fails without a message.
        return cheque_.LocalizarUltimo(gEmpresa);
    }
    return false;
}

// Runs the lookup as a modal window and loads the cheque chosen there. An empty gString means that
// nothing was chosen, and cheque_ stays untouched.
bool frm_emissao_cheques_folhas::PesquisaRegistro()
{
    consulta_cheque_folha consulta;
    kvt::ui::ShowModal(&consulta);
    if (gString.isEmpty()) return false;
    const QDate data = LeData(RetiraGString(1));
    const QString numero = RetiraGString(2);
    // Cleared only after both parts are taken, so that the answer cannot be read as the result of
    // a later lookup.
    gString.clear();
    return data.isValid() && cheque_.LocalizarCodigo(gEmpresa, data, numero);
}

// For a new cheque only, proposes the account's next number, padded to six digits: 124 becomes
// "000124". Leaving the account again proposes anew and replaces whatever the number box held.
void frm_emissao_cheques_folhas::cbo_conta_LostFocus()
{
    if (estado() != Estado::Incluindo || cbo_conta->currentIndex() < 0) return;
    proposto_ = Format(cheque_.BuscaProximoNumero(gEmpresa, codigoConta()), QStringLiteral("000000"));
    // Kept with the number so that GravaRegistro can tell an untouched proposal from a number
    // typed by hand.
    contaProposta_ = codigoConta();
    txt_numero->setText(proposto_);
    // A valid date already entered is kept, and so is its due date; otherwise both start from
    // gDataDef.
    if (!kvt::shell::DataDoCampo(msk_data_emissao).isValid()) {
        msk_data_emissao->setText(textoData(gDataDef));
        msk_data_vencimento->setText(msk_data_emissao->text());
    }
    txt_valor->setFocus();
}

void frm_emissao_cheques_folhas::txt_numero_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        msk_data_emissao->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

// Looks at the digits and not at the text, so a box holding only separators still counts as empty.
void frm_emissao_cheques_folhas::msk_data_emissao_GotFocus()
{
    if (SomenteNumeros(msk_data_emissao->text()).isEmpty()) msk_data_emissao->setText(textoData(gDataDef));
}

// A valid date becomes the default for the following cheques. The due date is overwritten each
// time the focus leaves this box, even if it had been set to another day, so it has to be entered
// after the date of issue.
void frm_emissao_cheques_folhas::msk_data_emissao_LostFocus()
{
    const QDate d = kvt::shell::DataDoCampo(msk_data_emissao);
    if (d.isValid()) gDataDef = d;
    msk_data_vencimento->setText(msk_data_emissao->text());
}

// An empty answer from the calendar clears the box. The LostFocus handler is called by hand
// because setting the text moves no focus, and gDataDef and the due date would otherwise keep
// their old values.
void frm_emissao_cheques_folhas::cmd_data_emissao_Click()
{
    msk_data_emissao->setText(kvt::shell::EscolheNoCalendario(msk_data_emissao->text()).value(0));
    msk_data_emissao_LostFocus();
    txt_valor->setFocus();
}

void frm_emissao_cheques_folhas::cmd_data_vencimento_Click()
{
    msk_data_vencimento->setText(kvt::shell::EscolheNoCalendario(msk_data_vencimento->text()).value(0));
    opt_aberto->setFocus();
}

void frm_emissao_cheques_folhas::cmd_data_baixa_Click()
{
    msk_data_baixa->setText(kvt::shell::EscolheNoCalendario(msk_data_baixa->text()).value(0));
    cmd_ok->setFocus();
}

void frm_emissao_cheques_folhas::txt_valor_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cbo_favorecido->setFocus();
        return;
    }
    // Must come before the filter, so that the point key enters the decimal comma: typing 1.5
    // gives 1,5.
    if (keyAscii == '.') keyAscii = ',';
    FiltraTeclaDecimal(keyAscii);
}

// An empty amount passes without complaint, because a cancelled cheque may have none;
// VerificaCampos decides that on saving. The words are renewed last, from the box as the check
// left it.
void frm_emissao_cheques_folhas::txt_valor_LostFocus()
{
    if (estado() == Estado::Navegando) return;
    if (!txt_valor->text().trimmed().isEmpty())
        kvt::shell::ConfereCaixaValor(txt_valor, QStringLiteral("###,##0.00"), QStringLiteral("Informe o valor do cheque."));
    MostraExtenso();
}

// Moving to the list also clears its selection through the GotFocus handler, so a name has to be
// picked anew.
void frm_emissao_cheques_folhas::cmd_fornecedores_Click()
{
    CarregaFavorecidos(Favorecidos::Fornecedores);
    cbo_favorecido->setFocus();
}

void frm_emissao_cheques_folhas::cmd_funcionarios_Click()
{
    CarregaFavorecidos(Favorecidos::Funcionarios);
    cbo_favorecido->setFocus();
}

// The list offers a name; only the name box's text is kept, so any name may be typed.
void frm_emissao_cheques_folhas::cbo_favorecido_LostFocus()
{
    // The list loses its selection whenever it gets the focus, so a selection here was made during
    // this visit. It replaces the name in the box.
    if (cbo_favorecido->currentIndex() >= 0) {
        txt_favorecido->setText(cbo_favorecido->currentText());
        txt_historico->setFocus();
    } else if (focusWidget() != txt_favorecido) {
        // Reached when the list is left without a choice for some box other than the name box: the
        // old name is dropped and the user is sent to type one. Going straight to the name box
        // keeps its text.
        txt_favorecido->clear();
        txt_favorecido->setFocus();
    }
}

void frm_emissao_cheques_folhas::txt_favorecido_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txt_historico->setFocus();
}

// A new cheque goes straight to Ok, as its due date was already filled from the date of issue; a
// change goes on to the due date.
void frm_emissao_cheques_folhas::txt_historico_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    (estado() == Estado::Incluindo ? static_cast<QWidget*>(cmd_ok) : msk_data_vencimento)->setFocus();
}

// Serves all three options, so it asks which one is checked and not which one lost the focus.
void frm_emissao_cheques_folhas::opt_aberto_LostFocus()
{
    if (opt_aberto->isChecked()) msk_data_baixa->clear();
}

// Asks about crossing, loads the layout, lets the user choose the printer and prints. A missing
// layout or a declined printer ends it with nothing printed.
void frm_emissao_cheques_folhas::Imprime(bool copia)
{
    const bool cruzado = kvt::ui::MsgBox(QStringLiteral("Deseja Cruzar este cheque?"),
                                         kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                                         QStringLiteral("Cruzar Cheque")) == kvt::ui::vbYes;
    if (!layout_.LocalizarCodigo(gEmpresa, 1)) {
        kvt::ui::MsgBox(QStringLiteral("Não existe configuração para impressão de cheque."), kvt::ui::vbInformation,
                        QStringLiteral("Ajustar Configuração de Cheque!"));
        return;
    }
    // The type decides the printer dialog as well as the layout: single sheets go through the
    // choice of a laser printer.
    const TipoCheque tipo = opt_folha->isChecked() ? TipoCheque::FolhaAvulsa : TipoCheque::FormularioContinuo;
    if (!(tipo == TipoCheque::FolhaAvulsa ? EscolheImpressoraLaser(this) : EscolheImpressora(this))) return;
    ChequeImpresso c;
    c.extenso = lbl_extenso->text();
    // Falls back on the stored amount if the box yields none.
    c.valor = kvt::shell::ValorDaCaixa(txt_valor).value_or(cheque_.Valor);
    c.contaCodigo = codigoConta();
    c.contaNome = cbo_conta->currentText();
    c.numero = txt_numero->text();
    c.favorecido = txt_favorecido->text();
    c.historico = txt_historico->text();
    c.emissao = kvt::shell::DataDoCampo(msk_data_emissao);
    c.vencimento = kvt::shell::DataDoCampo(msk_data_vencimento);
    c.cruzado = cruzado;
    // The callback refers to c, copia and tipo in this method's frame, so it must have finished
    // when this call returns.
    ImprimeChequeNaImpressora(nomeTela(), !copia, [&](kvt::print::Printer& p) {
        return ImprimeChequeLayout(p, layout_, c, copia, tipo, HistoricoTesteCheque());
    });
    cmd_novo->setFocus();
}

// Both buttons share one path and differ only in the copy flag, which reaches the printer call
// inverted and the layout as it is.
void frm_emissao_cheques_folhas::cmd_imprimir_Click() { Imprime(false); }
void frm_emissao_cheques_folhas::cmd_copia_Click() { Imprime(true); }

}  // namespace kvt::payables
