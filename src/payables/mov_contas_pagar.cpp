/*
 * Drives the entry screen on which payables are browsed, typed, checked, stored and deleted. The
 * base form calls the overridden methods, and cp_ holds the payable on show, the one that moves,
 * changes and deletions start from. A save relies on the checks having run first, because they
 * read the supplier that the posting later uses. Messages gathered while the transaction runs wait
 * in avisos_ until a record is shown again. The supplier list belongs to one company and is read
 * again on activation when the global company has changed.
 */
#include "payables/mov_contas_pagar.h"

#include "payables/consulta_pagar.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cConta.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace kvt::payables {

namespace {

QString dataTexto(const QDate& d) { return Format(d, QStringLiteral("dd/mm/yyyy")); }

// Fills a list with names as text and codes as item data, so that findData can select by code and
// codigo can read the code back. The table name is joined into the statement because a name cannot
// be bound as a value; the constructor passes fixed names.
void carregaLista(QComboBox* lista, const QString& tabela)
{
    lista->clear();
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Nome, Codigo FROM ") + tabela +
                                            QStringLiteral(" ORDER BY Nome"));
    for (int r = 0; r < rs.count(); ++r) lista->addItem(rs.at(r, 0).toString(), rs.at(r, 1).toInt());
    // A combo box that is not editable selects its first item as soon as it is filled. The reset
    // leaves it without a choice, so a list nobody touched is not taken for an answer.
    lista->setCurrentIndex(-1);
}

// Answers 0 when nothing is selected, which the callers turn away with a test for values up to 0.
// VerificaCampos must therefore have passed before the result is stored.
int codigo(const QComboBox* lista) { return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt(); }

}  // namespace

// Builds the fields inside one frame, so that enabling or disabling the frame switches them
// together, then wires the events and fills the three lists. The suppliers come last and record
// the company they were read for, so the first activation has nothing to reload unless the company
// changed in between.
mov_contas_pagar::mov_contas_pagar(QWidget* parent) : TelaCadastro(QStringLiteral("mov_contas_pagar"), parent)
{
    setWindowTitle(QStringLiteral("Movimento de Contas à Pagar"));
    fra_dados = new QGroupBox(this);
    fra_dados->setObjectName(QStringLiteral("fra_dados"));
    txt_registro = new QLineEdit(fra_dados);
    txt_registro->setObjectName(QStringLiteral("txt_registro"));
    dtcbo_fornecedor = new QComboBox(fra_dados);
    dtcbo_fornecedor->setObjectName(QStringLiteral("dtcbo_fornecedor"));
    msk_data_emissao = kvt::shell::CampoData(fra_dados, "msk_data_emissao");
    cmd_data_emissao = new QPushButton(QStringLiteral("..."), fra_dados);
    cmd_data_emissao->setObjectName(QStringLiteral("cmd_data_emissao"));
    msk_data_vencimento = kvt::shell::CampoData(fra_dados, "msk_data_vencimento");
    cmd_data_vencimento = new QPushButton(QStringLiteral("..."), fra_dados);
    cmd_data_vencimento->setObjectName(QStringLiteral("cmd_data_vencimento"));
    txt_valor = new QLineEdit(fra_dados);
    txt_valor->setObjectName(QStringLiteral("txt_valor"));
    txt_valor->setAlignment(Qt::AlignRight);
    txt_numero_documento = new QLineEdit(fra_dados);
    txt_numero_documento->setObjectName(QStringLiteral("txt_numero_documento"));
    cbo_local_cobranca = new QComboBox(fra_dados);
    cbo_local_cobranca->setObjectName(QStringLiteral("cbo_local_cobranca"));
    cbo_conta = new QComboBox(fra_dados);
    cbo_conta->setObjectName(QStringLiteral("cbo_conta"));
    txt_complemento = new QLineEdit(fra_dados);
    txt_complemento->setObjectName(QStringLiteral("txt_complemento"));
    lbl_data_digitacao = new QLabel(fra_dados);
    lbl_data_digitacao->setObjectName(QStringLiteral("lbl_data_digitacao"));
    // In a dialog, an auto-default button can answer the Enter key, which on this screen moves
    // from field to field instead.
    for (QPushButton* b : {cmd_data_emissao, cmd_data_vencimento}) b->setAutoDefault(false);

    auto* g = new QGridLayout(fra_dados);
    int linha = 0;
    // Adds one row to the grid: label, field and, for the two dates, the calendar button in a
    // third column. The row counter is captured by reference, so the order of the calls is the
    // order on the screen.
    auto par = [&](const char* texto, QWidget* w, QWidget* extra = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(texto), fra_dados);
        l->setBuddy(w);
        g->addWidget(l, linha, 0);
        g->addWidget(w, linha, 1);
        if (extra) g->addWidget(extra, linha, 2);
        ++linha;
    };
    par("Número do Registro", txt_registro);
    par("Fornecedor", dtcbo_fornecedor);
    par("Data de Emissão", msk_data_emissao, cmd_data_emissao);
    par("Data do Vencimento", msk_data_vencimento, cmd_data_vencimento);
    par("Valor do Vencimento", txt_valor);
    par("Número Documento", txt_numero_documento);
    par("Local de Cobrança", cbo_local_cobranca);
    par("Conta", cbo_conta);
    par("Complemento", txt_complemento);
    par("Data da Digitação", lbl_data_digitacao);
    areaCampos()->addWidget(fra_dados);
    // Each call places the second widget right after the first, so the pairs have to be given in
    // walking order. The calendar buttons are left out of the chain.
    setTabOrder(txt_registro, dtcbo_fornecedor);
    setTabOrder(dtcbo_fornecedor, msk_data_emissao);
    setTabOrder(msk_data_emissao, msk_data_vencimento);
    setTabOrder(msk_data_vencimento, txt_valor);
    setTabOrder(txt_valor, txt_numero_documento);
    setTabOrder(txt_numero_documento, cbo_local_cobranca);
    setTabOrder(cbo_local_cobranca, cbo_conta);
    setTabOrder(cbo_conta, txt_complemento);
    // The screen writes no audit rows.
    setGravaAuditoria(false);

    // The key handlers get the key by reference: setting it to 0 consumes it, and another value
    // replaces the character typed.
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(cmd_novo, [this](int& k) { cmd_novo_KeyPress(k); })
        .lostFocus(dtcbo_fornecedor, [this] { dtcbo_fornecedor_LostFocus(); })
        .gotFocus(msk_data_emissao, [this] { msk_data_emissao_GotFocus(); })
        .gotFocus(msk_data_vencimento, [this] { msk_data_vencimento_GotFocus(); })
        .click(cmd_data_emissao, [this] { cmd_data_emissao_Click(); })
        .click(cmd_data_vencimento, [this] { cmd_data_vencimento_Click(); })
        .keyPress(txt_valor, [this](int& k) { txt_valor_KeyPress(k); })
        .lostFocus(txt_valor, [this] { txt_valor_LostFocus(); })
        .keyPress(txt_complemento, [this](int& k) { txt_complemento_KeyPress(k); });
    // Enter walks the fields in their order while a payable is typed (the value box and the
    // complement have handlers of their own).
    const std::pair<QWidget*, QWidget*> ordem[] = {
        {txt_registro, dtcbo_fornecedor},        {dtcbo_fornecedor, msk_data_emissao},
        {msk_data_emissao, msk_data_vencimento}, {msk_data_vencimento, txt_valor},
        {txt_numero_documento, cbo_local_cobranca}, {cbo_local_cobranca, cbo_conta},
        {cbo_conta, txt_complemento},
    };
    for (const auto& [de, para] : ordem) {
        // A structured binding cannot be captured by a lambda before C++20, and the handler
        // outlives the loop, so the target is copied into a plain pointer first.
        QWidget* proximo = para;
        eventos().keyPress(de, [proximo](int& k) {
            if (k != 13) return;
            k = 0;
            proximo->setFocus();
        });
    }

    carregaLista(cbo_local_cobranca, QStringLiteral("Local_Cobrancas"));
    carregaLista(cbo_conta, QStringLiteral("Contas"));
    CarregaFornecedores();
}

// Reads the suppliers of the current company and remembers which company that was. Form_Activate
// compares this number, so it has to change together with the list.
void mov_contas_pagar::CarregaFornecedores()
{
    empresaCarregada_ = gEmpresa;
    dtcbo_fornecedor->clear();
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Fornecedor WHERE Empresa = ? ORDER BY Nome"), {gEmpresa});
    for (int r = 0; r < rs.count(); ++r) dtcbo_fornecedor->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    dtcbo_fornecedor->setCurrentIndex(-1);
}

// A company changed in the main window since the last activation: its suppliers and its last
// payable are shown.
void mov_contas_pagar::Form_Activate()
{
    if (empresaCarregada_ == gEmpresa) return;
    // A payable being typed belongs to the company it was begun in: the entry goes back to
    // browsing the new company.
    if (estado() != Estado::Navegando) {
        // The fields are closed before the state changes; this also sets novo_ to false, which
        // stops the proposals made for a new payable.
        HabilitaCampos(false, false);
        setEstado(Estado::Navegando);
    }
    CarregaFornecedores();
    // An empty company is no error here: the fields are cleared and the base form is told that no
    // record is loaded, so the previous company's payable does not stay on the screen.
    if (LocalizaRegistro(Movimento::Ultimo)) registroCarregado(true);
    else {
        LimpaCampos();
        registroCarregado(false);
    }
}

void mov_contas_pagar::LimpaCampos()
{
    txt_registro->clear();
    lbl_data_digitacao->clear();
    dtcbo_fornecedor->setCurrentIndex(-1);
    msk_data_emissao->clear();
    msk_data_vencimento->clear();
    txt_valor->clear();
    txt_numero_documento->clear();
    cbo_local_cobranca->setCurrentIndex(-1);
    cbo_conta->setCurrentIndex(-1);
    txt_complemento->clear();
}

// Opens or closes the fields. The record number can be typed only for a new payable, since it is
// the key of a stored one, and novo_ remembers that case for the focus handlers. A new payable
// gets the next number as a proposal and the program's working date as its typing date.
void mov_contas_pagar::HabilitaCampos(bool habilita, bool novo)
{
    fra_dados->setEnabled(habilita);
    txt_registro->setEnabled(habilita && novo);
    novo_ = habilita && novo;
    if (novo_) {
        avisos_.clear();
        // The number is shown with grouping, as in 1234 with a separator after the 1. Whoever
        // reads the box has to take the digits out first, as VerificaCampos and GravaRegistro do.
        txt_registro->setText(Format(cp_.BuscaProximoRegistro(gEmpresa), QStringLiteral("###,##0")));
        lbl_data_digitacao->setText(dataTexto(gDataDef));
    }
    // Comes after the frame is enabled, because a disabled widget cannot take the focus.
    if (habilita) dtcbo_fornecedor->setFocus();
}

// Copies cp_ to the widgets and locks the frame. A code that is missing from its list makes
// findData answer -1, which leaves that list blank rather than showing a wrong name.
void mov_contas_pagar::MostraRegistro()
{
    txt_registro->setText(QString::number(cp_.Registro));
    lbl_data_digitacao->setText(dataTexto(cp_.DataDigitacao));
    dtcbo_fornecedor->setCurrentIndex(dtcbo_fornecedor->findData(cp_.CodigoFornecedor));
    msk_data_emissao->setText(dataTexto(cp_.DataEmissao));
    msk_data_vencimento->setText(dataTexto(cp_.DataVencimento));
    txt_valor->setText(Format(cp_.Valor, QStringLiteral("###,##0.00")));
    txt_numero_documento->setText(cp_.NumeroDocumento);
    cbo_local_cobranca->setCurrentIndex(cbo_local_cobranca->findData(cp_.LocalCobranca));
    cbo_conta->setCurrentIndex(cbo_conta->findData(cp_.Conta));
    txt_complemento->setText(cp_.Complemento);
    fra_dados->setEnabled(false);
    // Messages of the last save, now that its transaction is over.
    const Avisos avisos = std::move(avisos_);
    avisos_.clear();
    MostraAvisos(avisos);
}

// Compares the chosen account with the supplier's default one and lets the user insist on a
// difference. Two kinds of refusal come back as false: with a message in v when data is missing,
// and with v left empty when the user decides to go back to the account. VerificaCampos tells them
// apart by that empty message.
bool mov_contas_pagar::ValidaConta(kvt::shell::Verificacao& v)
{
    const QString titulo = QStringLiteral("Mensagem do Sistema!");
    // Kept in the member because GravaRegistro hands this same supplier to the posting.
    fornecedor_ = FornecedorDe(gEmpresa, codigo(dtcbo_fornecedor));
    if (!fornecedor_.encontrado) {
        v = {QStringLiteral("Fornecedor não cadastrado, selecione outro fornecedor."), titulo, dtcbo_fornecedor};
        return false;
    }
    cConta padrao;
    if (!padrao.LocalizarCodigo(fornecedor_.codigoConta)) {
        v = {QStringLiteral("Conta não cadastrada."), titulo, cbo_conta};
        return false;
    }
    if (cbo_conta->currentIndex() < 0) {
        v = {QStringLiteral("Selecione uma conta."), titulo, cbo_conta};
        return false;
    }
    // With a default account of 5 and 5 chosen, the check ends here without a question. With 7
    // chosen, both questions below are asked unless the first is answered with yes.
    if (codigo(cbo_conta) == padrao.Codigo) return true;
    const QString escolhida = u'"' + cbo_conta->currentText() + u'"';
    if (kvt::ui::MsgBox(QStringLiteral("A conta correta para este fornecedor é.: \"") + padrao.Nome +
                            QStringLiteral("\".\n\rPorém, a conta selecionada foi.: ") + escolhida +
                            QStringLiteral(".\n\r\n\rDeseja mudar para a conta correta?"),
                        kvt::ui::vbYesNo + kvt::ui::vbQuestion, titulo) == kvt::ui::vbYes) {
        cbo_conta->setFocus();
        return false;
    }
    // The second question has No as its default button, so pressing Enter by habit returns to the
    // account instead of confirming the unusual one.
    if (kvt::ui::MsgBox(QStringLiteral("Caso tenha alguma dúvida deste lançamento consulte a diretoria.\n\r\n\r"
                                       "Tem certeza que este lançamento é da conta.: ") +
                            escolhida + QStringLiteral(".\n\r"),
                        kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2, titulo) != kvt::ui::vbYes) {
        cbo_conta->setFocus();
        return false;
    }
    return true;
}

// Answers the first problem found, with the widget to go to. The account questions come after the
// plain checks on empty fields, so the user is not asked about an account while a date or the
// amount is still missing.
kvt::shell::Verificacao mov_contas_pagar::VerificaCampos()
{
    const QString atencao = QStringLiteral("Atenção!");
    if (SomenteNumeros(txt_registro->text()).toInt() <= 0)
        return {QStringLiteral("Informe o número do registro."), atencao, txt_registro};
    if (codigo(dtcbo_fornecedor) <= 0) return {QStringLiteral("Selecione o fornecedor."), atencao, dtcbo_fornecedor};
    const QDate emissao = kvt::shell::DataDoCampo(msk_data_emissao);
    const QDate vencimento = kvt::shell::DataDoCampo(msk_data_vencimento);
    if (!emissao.isValid()) return {QStringLiteral("Informe a data de emissão."), atencao, msk_data_emissao};
    if (!vencimento.isValid()) return {QStringLiteral("Informe a data de vencimento."), atencao, msk_data_vencimento};
    // An unreadable amount counts as zero and is refused together with zero and negative amounts.
    if (kvt::shell::ValorDaCaixa(txt_valor).value_or(kvt::Currency()) <= kvt::Currency())
        return {QStringLiteral("Informe o valor do vencimento."), atencao, txt_valor};
    if (cbo_local_cobranca->currentIndex() < 0)
        return {QStringLiteral("Selecione o local de cobrança."), atencao, cbo_local_cobranca};
    kvt::shell::Verificacao v;
    if (!ValidaConta(v)) {
        // The user chose to change the account: the save waits for it, with nothing more to say.
        if (v.mensagem.isEmpty()) v = kvt::shell::Verificacao::recusa(cbo_conta);
        return v;
    }
    // Equal dates pass: a bill issued and due on the same day is accepted.
    if (vencimento < emissao)
        return {QStringLiteral("Data de vencimento deve ser maior ou igual a ") + msk_data_emissao->text() + u'.',
                atencao, msk_data_vencimento};
    return kvt::shell::Verificacao::ok();
}

// The ledger entry's number is no choice of the user's: a re-run renumbers it, and a change or a
// deletion withdraws the entry the stored payable names.
static const QStringList kLivresPagar{QStringLiteral("Numero_Movimento_Caixa")};

// Builds the payable from the widgets and hands it to GravaContaPagar. For a change, the issue
// date and entry number passed along are those of the stored row, because the old cash-book entry
// has to be found as it was posted and not as the screen now reads.
bool mov_contas_pagar::GravaRegistro(bool novo)
{
    avisos_.clear();
    // A change starts from the payable as stored: one changed, settled or deleted at another
    // workstation since it was shown is refused.
    cContasPagar gravado;
    if (!novo && !ConfereGravado(gravado, cp_, kLivresPagar)) return false;
    const QDate emissaoGravada = gravado.DataEmissao;
    const int movimentoGravado = gravado.NumeroMovimentoCaixa;
    cContasPagar cp = cp_;
    cp.Empresa = gEmpresa;
    // A change keeps the key of the payable on show; only a new one takes the number from the box.
    cp.Registro = novo ? SomenteNumeros(txt_registro->text()).toInt() : cp_.Registro;
    cp.CodigoFornecedor = codigo(dtcbo_fornecedor);
    cp.NomeFornecedor = dtcbo_fornecedor->currentText();
    cp.DataEmissao = kvt::shell::DataDoCampo(msk_data_emissao);
    cp.DataVencimento = kvt::shell::DataDoCampo(msk_data_vencimento);
    cp.Valor = kvt::shell::ValorDaCaixa(txt_valor).value_or(kvt::Currency());
    cp.NumeroDocumento = txt_numero_documento->text();
    cp.LocalCobranca = codigo(cbo_local_cobranca);
    cp.Conta = codigo(cbo_conta);
    cp.Complemento = txt_complemento->text();
    if (novo) cp.DataDigitacao = gDataDef;
    else {
        // What is saved starts from the row as stored, with the edits between the shown and the
        // typed payable put onto it. The entry number may differ from the one on show, as
        // ConfereGravado was told to let it pass, and the stored one is the one to keep.
        gravado.AplicaEdicoes(cp_, cp);
        cp = gravado;
    }
    Avisos avisos;
    if (!GravaContaPagar(cp, novo, emissaoGravada, movimentoGravado, fornecedor_, avisos)) {
        QStringList textos;
        for (const Aviso& a : avisos) textos << a.texto;
        // A failure with messages leaves as an exception carrying all of them, one per line; a
        // failure without any is answered with a plain false.
        if (!textos.isEmpty()) throw std::runtime_error(textos.join(QStringLiteral("\n")).toStdString());
        return false;
    }
    // Replaced only after success, so a failed save leaves cp_ as the payable that was shown and a
    // second attempt compares against the right one.
    cp_ = cp;
    avisos_ = avisos;
    return true;
}

// The date and entry number come from the row just read again, so the entry withdrawn is the one
// the stored payable names, even after a re-run has renumbered it.
bool mov_contas_pagar::ExcluiRegistro()
{
    avisos_.clear();
    cContasPagar gravado;
    if (!ConfereGravado(gravado, cp_, kLivresPagar)) return false;
    return ExcluiContaPagar(gEmpresa, gravado.Registro, gravado.DataEmissao, gravado.NumeroMovimentoCaixa, avisos_);
}

// Moves cp_ and answers whether a payable was found. The first three moves tell the user
// themselves when there is none; the move to the last one stays silent and leaves that to its
// caller, as in Form_Activate.
bool mov_contas_pagar::LocalizaRegistro(Movimento movimento)
{
    switch (movimento) {
    case Movimento::Primeiro:
        // LocalizarPrimeiro takes no company, so cp_ is first placed on a payable of the current
        // one. When that fails, the second call is not made.
        if (cp_.LocalizarUltimo(gEmpresa) && cp_.LocalizarPrimeiro()) return true;
        kvt::ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), kvt::ui::vbOKOnly,
                        QStringLiteral("Erro de Verificação!"));
        return false;
    case Movimento::Anterior:
        if (cp_.LocalizarAnterior()) return true;
        kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbOKOnly, QStringLiteral("Atenção!"));
        return false;
    case Movimento::Proximo:
        if (cp_.LocalizarProximo()) return true;
        kvt::ui::MsgBox(QStringLiteral("Fim de Arquivo."), kvt::ui::vbOKOnly, QStringLiteral("Atenção!"));
        return false;
    case Movimento::Ultimo:
        return cp_.LocalizarUltimo(gEmpresa);
    }
    return false;
}

// The search window hands its choice over in the global gString; empty means that nothing was
// chosen. The text is cleared once read, so that it is not taken for the answer to a later search.
bool mov_contas_pagar::PesquisaRegistro()
{
    auto* tela = new consulta_contas_pagar();
    kvt::ui::ShowModal(tela);
    delete tela;
    if (gString.isEmpty()) return false;
    const int registro = RetiraGString(1).toInt();
    gString.clear();
    if (cp_.LocalizarCodigo(gEmpresa, registro)) return true;
    LimpaCampos();
    kvt::ui::MsgBox(QStringLiteral("Registro não encontrado!"), kvt::ui::vbOKOnly, QStringLiteral("Erro de Integridade!"));
    return false;
}

QString mov_contas_pagar::MensagemExclusaoRecusada() const { return QStringLiteral("Registro não excluido!"); }

QString mov_contas_pagar::DescricaoRegistro() const
{
    return QStringLiteral("Reg:") + txt_registro->text() + QStringLiteral(" Forn:") + dtcbo_fornecedor->currentText() +
           QStringLiteral(" Vlr:") + txt_valor->text();
}

void mov_contas_pagar::cmd_novo_KeyPress(int& keyAscii)
{
    // Ctrl with a letter arrives as the letter's place in the alphabet, and P is the sixteenth.
    if (keyAscii != 16) return;   // Ctrl+P
    keyAscii = 0;
    kvt::ui::MsgBox(QStringLiteral("PROCESSAMENTO"), kvt::ui::vbOKOnly);
    Avisos avisos;
    const Processamento p = ProcessaContasPagar(gEmpresa, avisos);
    MostraAvisos(avisos);
    if (p.semRegistros)
        kvt::ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), kvt::ui::vbOKOnly,
                        QStringLiteral("Erro de Verificação!"));
    kvt::ui::MsgBox(QStringLiteral("Processamento Concluído!"), kvt::ui::vbOKOnly);
    // The run replaces cash-book entries and so their numbers. The payable on show is read again
    // to bring cp_ in line with its row.
    if (cp_.LocalizarCodigo(gEmpresa, cp_.Registro)) MostraRegistro();
}

// For a new payable, proposes the place of collection and the account found for the supplier. The
// proposal is one text with the place as field 1 and the account as field 2; an empty one leaves
// both lists as they are.
void mov_contas_pagar::dtcbo_fornecedor_LostFocus()
{
    if (!novo_ || codigo(dtcbo_fornecedor) <= 0) return;
    const QString proposta = cp_.BuscaLocalContaFornecedor(gEmpresa, codigo(dtcbo_fornecedor));
    if (proposta.isEmpty()) return;
    cbo_local_cobranca->setCurrentIndex(cbo_local_cobranca->findData(RetiraCampoTexto(1, proposta).toInt()));
    cbo_conta->setCurrentIndex(cbo_conta->findData(RetiraCampoTexto(2, proposta).toInt()));
}

// Saves typing the year of a new payable: with a working date in 2005 the box becomes two blanks,
// two slashes and 2005, with the cursor at the day. A box that already holds a digit is left
// alone, so the year is not written again on the next visit.
void mov_contas_pagar::PreencheDataVazia(QLineEdit* campo)
{
    if (!novo_ || kvt::shell::DataDoCampo(campo).isValid() || !SomenteNumeros(campo->text()).isEmpty()) return;
    campo->setText(QStringLiteral("  /  /") + QString::number(gDataDef.year()));
    campo->setCursorPosition(0);
}

void mov_contas_pagar::msk_data_emissao_GotFocus() { PreencheDataVazia(msk_data_emissao); }
void mov_contas_pagar::msk_data_vencimento_GotFocus() { PreencheDataVazia(msk_data_vencimento); }

// The calendar answers up to two dates. A valid second one is taken as the due date and the focus
// skips on to the amount; otherwise the due date is the next field to type.
void mov_contas_pagar::cmd_data_emissao_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_emissao->text());
    msk_data_emissao->setText(r.value(0));
    if (LeData(r.value(1)).isValid()) {
        msk_data_vencimento->setText(r.value(1));
        txt_valor->setFocus();
    } else {
        msk_data_vencimento->setFocus();
    }
}

// With two dates the first is the issue date and the second the due date, as in the issue button.
// A single date is taken as the due date and leaves the issue date untouched.
void mov_contas_pagar::cmd_data_vencimento_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_emissao->text());
    if (LeData(r.value(1)).isValid()) {
        msk_data_vencimento->setText(r.value(1));
        msk_data_emissao->setText(r.value(0));
    } else {
        msk_data_vencimento->setText(r.value(0));
    }
    txt_valor->setFocus();
}

void mov_contas_pagar::txt_valor_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        txt_numero_documento->setFocus();
        return;
    }
    // A typed point becomes the decimal comma before the filter sees it. Enter is dealt with
    // above, so it does not reach the filter.
    if (keyAscii == '.') keyAscii = ',';
    FiltraTeclaDecimal(keyAscii);
}

void mov_contas_pagar::txt_valor_LostFocus()
{
    // While browsing there is no amount being typed, so leaving the box must not ask for one.
    if (estado() == Estado::Navegando) return;
    kvt::shell::ConfereCaixaValor(txt_valor, QStringLiteral("###,##0.00"), QStringLiteral("Informe o valor do vencimento."));
}

void mov_contas_pagar::txt_complemento_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cmd_ok->setFocus();
    }
}

}  // namespace kvt::payables
