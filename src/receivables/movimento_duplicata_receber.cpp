/*
 * Keeps the open receivable bills of a company: the clerk adds, changes, deletes, browses and
 * prints them, while each save also moves the bill's cash entry and, for a new bill, settles the
 * customer's notes of its period. The fields feed PreencheRegistro, and GravaRegistro then locks,
 * reads the stored state again and writes. dup_ holds the bill on show and documento_ its stored
 * number, which MostraRegistro sets and the later writes rely on. Warnings gather in avisos_
 * during a write and are shown after it. Form_Activate notices a change of gEmpresa and reloads.
 */
#include "receivables/movimento_duplicata_receber.h"

#include "records/cMovimentoCaixaPista.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "receivables/formatos_receber.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/movimenta_registro.h"
#include "records/cPortadorFinanceiro.h"
#include "records/reprocesso.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <climits>
#include <stdexcept>

namespace kvt::receivables {

using kvt::shell::DataDoCampo;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {

// Serves both as the key given to TelaCadastro and as the screen name in the audit records, so the
// two stay equal.
const QString kTelaDuplicata = QStringLiteral("movimento_duplicata_receber");
const QString kValorDup = QStringLiteral("###,###,##0.00");
const QString kIntegridadeDup = QStringLiteral("Erro de Integridade.");
const QString kDuplicidade = QStringLiteral("Duplicidade de Registro!");

// A box that ValorDaCaixa reads no amount from counts as zero. VerificaCampos refuses that for the
// due amount, while the bank cost is simply stored as zero.
kvt::Currency valorDup(const QLineEdit* caixa) { return kvt::shell::ValorDaCaixa(caixa).value_or(kvt::Currency()); }

// The document number typed; 0 when it is not a number of the column (32 bits).
int documentoDup(const QLineEdit* caixa)
{
    // Parsed as 64 bits and then held against INT_MAX: 2147483647 passes, 2147483648 gives 0.
    // Blank text, letters and negative numbers give 0 too, which VerificaCampos turns into a
    // request for the number.
    bool ok = false;
    const qint64 n = caixa->text().trimmed().toLongLong(&ok);
    return ok && n > 0 && n <= INT_MAX ? int(n) : 0;
}

}  // namespace

// Creates the widgets, lays them out row by row, wires the events and fills the lists.
// CarregaListas runs last because it needs both combo boxes to exist, and gConexao must already be
// open.
movimento_duplicata_receber::movimento_duplicata_receber(QWidget* parent) : TelaCadastro(kTelaDuplicata, parent)
{
    setWindowTitle(QStringLiteral("Movimento das Duplicatas à Receber"));
    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    txt_numero_documento = kvt::shell::Campo(frmDados, "txt_numero_documento");
    dtcboCliente = new QComboBox(frmDados);
    dtcboCliente->setObjectName(QStringLiteral("dtcboCliente"));
    dtcboCliente->setMinimumWidth(320);
    msk_data_emissao = kvt::shell::CampoData(frmDados, "msk_data_emissao");
    msk_data_periodo_inicial = kvt::shell::CampoData(frmDados, "msk_data_periodo_inicial");
    msk_data_periodo_final = kvt::shell::CampoData(frmDados, "msk_data_periodo_final");
    txt_numero_duplicata = kvt::shell::Campo(frmDados, "txt_numero_duplicata");
    msk_data_vencimento = kvt::shell::CampoData(frmDados, "msk_data_vencimento");
    txt_valor_vencimento = kvt::shell::Campo(frmDados, "txt_valor_vencimento");
    txt_valor_custo = kvt::shell::Campo(frmDados, "txt_valor_custo");
    for (QLineEdit* c : {txt_valor_vencimento, txt_valor_custo}) c->setAlignment(Qt::AlignRight);
    cboPortadorFinanceiro = new QComboBox(frmDados);
    cboPortadorFinanceiro->setObjectName(QStringLiteral("cboPortadorFinanceiro"));
    cmd_imprimir = kvt::shell::Botao(this, "cmd_imprimir", QStringLiteral("&Imprimir"), QStringLiteral("Boleto bancário"));

    auto* grade = new QGridLayout(frmDados);
    int linha = 0;
    // Puts the label in the given column of the current row and the field in the next one; linha
    // is captured by reference, so each ++linha moves the calls after it. A width of 3 from column
    // 0 lets the field cover columns 1 to 3. The buddy link makes the label's & letter jump to the
    // field.
    auto rotulo = [&](const QString& texto, QWidget* campo, int coluna, int largura = 1) {
        auto* r = new QLabel(texto, frmDados);
        r->setBuddy(campo);
        grade->addWidget(r, linha, coluna);
        grade->addWidget(campo, linha, coluna + 1, 1, largura);
    };
    rotulo(QStringLiteral("Número do Documento"), txt_numero_documento, 0);
    ++linha;
    rotulo(QStringLiteral("C&liente"), dtcboCliente, 0, 3);
    ++linha;
    rotulo(QStringLiteral("Data da &Emissão"), msk_data_emissao, 0);
    ++linha;
    rotulo(QStringLiteral("Data do Período &Inicial"), msk_data_periodo_inicial, 0);
    rotulo(QStringLiteral("Data do Período &Final"), msk_data_periodo_final, 2);
    ++linha;
    rotulo(QStringLiteral("&Número da Duplicata"), txt_numero_duplicata, 0);
    rotulo(QStringLiteral("D&ata do Vencimento"), msk_data_vencimento, 2);
    ++linha;
    rotulo(QStringLiteral("&Valor do Vencimento"), txt_valor_vencimento, 0);
    rotulo(QStringLiteral("Valor do Custo Bancário"), txt_valor_custo, 2);
    ++linha;
    rotulo(QStringLiteral("Portador &Financeiro"), cboPortadorFinanceiro, 0, 3);
    areaCampos()->addWidget(frmDados);
    auto* imprimir = new QHBoxLayout;
    imprimir->addStretch(1);
    imprimir->addWidget(cmd_imprimir);
    areaCampos()->addLayout(imprimir);

    // Key handlers receive the code by reference and set it to 0 once they have dealt with the
    // key, so that it goes no further as typed text.
    eventos()
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .keyPress(cmd_novo, [this](int& k) { cmd_novo_KeyPress(k); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .keyPress(txt_numero_documento, [this](int& k) { txt_numero_documento_KeyPress(k); })
        .lostFocus(txt_numero_documento, [this] { txt_numero_documento_LostFocus(); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); })
        .keyPress(txt_numero_duplicata, [this](int& k) { txt_numero_duplicata_KeyPress(k); })
        .lostFocus(txt_numero_duplicata, [this] { txt_numero_duplicata_LostFocus(); })
        .gotFocus(txt_valor_vencimento, [this] { txt_valor_vencimento_GotFocus(); })
        .keyPress(txt_valor_vencimento, [this](int& k) { txt_valor_vencimento_KeyPress(k); })
        .lostFocus(txt_valor_vencimento, [this] { txt_valor_vencimento_LostFocus(); })
        .keyPress(txt_valor_custo, [this](int& k) { txt_valor_custo_KeyPress(k); })
        .lostFocus(txt_valor_custo, [this] { txt_valor_custo_LostFocus(); });
    // Entering a date selects only its first five characters; the rest stays outside the
    // selection.
    for (QLineEdit* d : {msk_data_emissao, msk_data_periodo_inicial, msk_data_periodo_final, msk_data_vencimento})
        eventos().gotFocus(d, [d] { d->setSelection(0, 5); });
    // Enter walks the fields in the order of the entry; from the bank cost it goes to Ok.
    const std::pair<QWidget*, QWidget*> ordem[] = {
        {dtcboCliente, msk_data_emissao},
        {msk_data_emissao, msk_data_periodo_inicial},
        {msk_data_periodo_inicial, msk_data_periodo_final},
        {msk_data_periodo_final, txt_numero_duplicata},
        {msk_data_vencimento, txt_valor_vencimento},
    };
    // The target is copied into a plain pointer because a lambda cannot capture a structured
    // binding before C++20, and by value because ordem is gone once the constructor returns. The
    // document number, the bill number and the two amounts are not in the table: their own
    // KeyPress handlers move the focus and filter the keys as well.
    for (const auto& [de, para] : ordem) {
        QWidget* proximo = para;
        eventos().keyPress(de, [proximo](int& k) {
            if (k != 13) return;
            k = 0;
            proximo->setFocus();
        });
    }
    setTabOrder(txt_valor_custo, cboPortadorFinanceiro);
    resize(640, 380);
    CarregaListas();
}

// Each item shows the name and carries the code as its data; the code is what the rest of the
// screen reads. Form_Activate calls this again when the company changes, since the holders depend
// on gEmpresa.
void movimento_duplicata_receber::CarregaListas()
{
    dtcboCliente->clear();
    const auto clientes = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, [Razao Social] FROM Cliente ORDER BY [Razao Social]"));
    for (int r = 0; r < clientes.count(); ++r) dtcboCliente->addItem(clientes.at(r, 1).toString(), clientes.at(r, 0).toInt());
    // Qt selects the first item added to an empty combo box, so the selection is taken off again;
    // otherwise a new bill would start with the first customer chosen.
    dtcboCliente->setCurrentIndex(-1);
    cboPortadorFinanceiro->clear();
    // Code 0 makes PreencheRegistro leave the holder blank, just as no selection does.
    cboPortadorFinanceiro->addItem(QStringLiteral(" Sem Portador Financeiro"), 0);
    // Holders stored under company 0 are listed beside those of the current company.
    const auto portadores = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM PortadorFinanceiro WHERE Empresa IN (0, ?) AND [Instituicao Financeira] = ?"
                       " ORDER BY Nome, Codigo"),
        {gEmpresa, 1});
    for (int r = 0; r < portadores.count(); ++r)
        cboPortadorFinanceiro->addItem(portadores.at(r, 1).toString(), portadores.at(r, 0).toInt());
    cboPortadorFinanceiro->setCurrentIndex(-1);
}

// Lets the next Form_Activate tell a return to the screen from its first opening.
void movimento_duplicata_receber::Form_Deactivate() { desativada_ = true; }

void movimento_duplicata_receber::Form_Activate()
{
    GravaAuditoria(1, kTelaDuplicata, 1);
    const bool outraEmpresa = empresaAtiva_ != gEmpresa;
    // Coming back under the same company changes nothing, so an entry half typed and the field in
    // focus survive a visit to another window.
    if (desativada_ && !outraEmpresa) {
        desativada_ = false;
        return;
    }
    desativada_ = false;
    // The company changed while the screen was open, so the holders, the bill on show and an entry
    // in progress belong to the old one. The screen goes back to browsing, drops the entry and
    // looks for the new company's last bill, or is cleared when there is none. A negative
    // empresaAtiva_ marks the first activation, which skips this.
    if (empresaAtiva_ >= 0 && outraEmpresa) {
        CarregaListas();
        setEstado(Estado::Navegando);
        HabilitaCampos(false, false);
        const bool ha = dup_.LocalizarUltimo(gEmpresa);
        if (!ha) LimpaCampos();
        registroCarregado(ha);
    }
    // Set after the test above has used the old value. LocalizaRegistro also reads a negative
    // value as the screen still opening, and then moves no focus and shows no message.
    empresaAtiva_ = gEmpresa;
    cmd_novo->setFocus();
}

// --- Showing and clearing ------------------------------------------------------------------------

void movimento_duplicata_receber::LimpaCampos()
{
    // Only the widgets are cleared; dup_ and documento_ keep the last bill shown.
    for (QLineEdit* c : {txt_numero_documento, txt_numero_duplicata, txt_valor_vencimento})
        c->clear();
    for (QLineEdit* d : {msk_data_emissao, msk_data_periodo_inicial, msk_data_periodo_final, msk_data_vencimento}) d->clear();
    // The bank cost starts at zero instead of blank because VerificaCampos, which insists on a due
    // amount, does not ask for it.
    txt_valor_custo->setText(QStringLiteral("0,00"));
    dtcboCliente->setCurrentIndex(-1);
    cboPortadorFinanceiro->setCurrentIndex(-1);
}

void movimento_duplicata_receber::MostraRegistro()
{
    // Remembers the number the bill is stored under. Changing, deleting and printing address the
    // row by it and not by the text box, which can be edited.
    documento_ = dup_.NumeroDocumento;
    txt_numero_documento->setText(QString::number(dup_.NumeroDocumento));
    dtcboCliente->setCurrentIndex(dtcboCliente->findData(dup_.CodigoCliente));
    msk_data_emissao->setText(DataTexto(dup_.DataEmissao));
    msk_data_periodo_inicial->setText(DataTexto(dup_.DataPeriodoInicial));
    msk_data_periodo_final->setText(DataTexto(dup_.DataPeriodoFinal));
    txt_numero_duplicata->setText(dup_.NumeroDuplicata);
    msk_data_vencimento->setText(DataTexto(dup_.DataVencimento));
    txt_valor_vencimento->setText(Format(dup_.ValorVencimento, kValorDup));
    txt_valor_custo->setText(Format(dup_.ValorCustoBancario, kValorDup));
    // The bill stores the holder's reference while the list carries codes, so the reference is
    // resolved to a record and that record's name is sought in the list. A blank or unknown
    // reference leaves nothing selected.
    cboPortadorFinanceiro->setCurrentIndex(-1);
    cPortadorFinanceiro p;
    if (!dup_.Portador.isEmpty() && p.LocalizarReferencia(dup_.Portador))
        cboPortadorFinanceiro->setCurrentIndex(cboPortadorFinanceiro->findText(p.Nome));
    // Must follow the loading of dup_, whose customer decides whether the print button is enabled.
    AjustaBotoes();
}

void movimento_duplicata_receber::AjustaBotoes()
{
    const bool navegando = estado() == Estado::Navegando;
    // The access level can only take the button away, since it is combined with the state the
    // button already has: level 4 loses it, level 2 keeps it only where it was enabled before.
    cmd_excluir->setEnabled(cmd_excluir->isEnabled() && gNivelAcessoUsuario >= 1 && gNivelAcessoUsuario <= 3);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) b->setVisible(navegando);
    cmd_ok->setVisible(!navegando);
    cmd_cancelar->setVisible(!navegando);
    // The bank slip only for a bill shown whose customer may have one.
    cCliente c;
    // A customer that cannot be found does not block the slip; only one that is found with
    // EmiteBoleto off does.
    const bool boleto = !c.LocalizarCodigo(dup_.CodigoCliente) || c.EmiteBoleto;
    cmd_imprimir->setEnabled(navegando && temRegistro() && boleto);
}

void movimento_duplicata_receber::HabilitaCampos(bool habilita, bool novo)
{
    frmDados->setEnabled(habilita);
    // Disabling the group is enough to lock the fields; the proposals and the focus below belong
    // to an entry being opened.
    if (!habilita) return;
    if (novo) {
        // The number 1 stands for no bank number given yet: the duplicate test skips it and
        // cmd_imprimir_Click replaces it with a real one.
        txt_numero_duplicata->setText(QStringLiteral("1"));
        // Kept so that GravaRegistro can tell a proposed number, which it may replace, from one
        // the clerk typed, which it must refuse when taken.
        proposto_ = dup_.BuscaProximoNumeroDocumento(gEmpresa);
        // Minus one means that no amount has been proposed yet. GravaRegistro refreshes the amount
        // only when this is zero or more, so an amount entered without a proposal stays as typed.
        valorProposto_ = kvt::Currency(-1);
        txt_numero_documento->setText(QString::number(proposto_));
        // The document number is already filled in, so the entry starts at the customer.
        dtcboCliente->setFocus();
    } else {
        txt_valor_vencimento->setFocus();
    }
}

QString movimento_duplicata_receber::DescricaoRegistro() const
{
    // Built from what the fields read now, not from dup_. With no customer chosen the text says
    // "Cliente:0".
    return QStringLiteral("Vcto:") + msk_data_vencimento->text() + QStringLiteral(" Cliente:") +
           QString::number(dtcboCliente->currentIndex() < 0 ? 0 : dtcboCliente->currentData().toInt()) +
           QStringLiteral(" De:") + msk_data_periodo_inicial->text() + QStringLiteral(" a ") +
           msk_data_periodo_final->text() + QStringLiteral(" Vlr:") + txt_valor_vencimento->text();
}

// --- Fields --------------------------------------------------------------------------------------

void movimento_duplicata_receber::cmd_novo_KeyPress(int& keyAscii)
{
    // Character 16 is Ctrl+P (80 for the letter P less 64). Pressed on the Novo button it starts
    // the re-posting of the bills, for which the screen has no button.
    if (keyAscii != 16) return;
    keyAscii = 0;
    ProcessaDuplicataReceber();
}

void movimento_duplicata_receber::txt_numero_documento_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcboCliente->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_duplicata_receber::txt_numero_documento_LostFocus()
{
    // Only a new bill is tested; one being changed would find itself under its own number.
    if (estado() != Estado::Incluindo || txt_numero_documento->text().trimmed().isEmpty()) return;
    const int numero = documentoDup(txt_numero_documento);
    cDuplicataReceber aberta;
    cBaixaDuplicataReceber baixada;
    QString mensagem;
    // A settled bill moves to another table but keeps its number, so both tables are searched.
    // This is an early word to the clerk: GravaRegistro repeats the search under the lock, where
    // the answer can no longer change.
    if (aberta.LocalizarCodigo(gEmpresa, numero))
        mensagem = QStringLiteral("Já existe duplicata cadastrado com este número de documento.");
    else if (baixada.LocalizarCodigo(gEmpresa, numero))
        mensagem = QStringLiteral("Existe duplicata baixada com este número de documento.");
    if (mensagem.isEmpty()) return;
    kvt::shell::RecusaCampo(mensagem + QStringLiteral("\n\nMude o número do documento informado."),
                            txt_numero_documento, kDuplicidade);
}

void movimento_duplicata_receber::dtcboCliente_LostFocus()
{
    if (!editando() || dtcboCliente->currentIndex() < 0) return;
    const int codigo = dtcboCliente->currentData().toInt();
    if (codigo <= 0) return;
    // Loads cliente_ as well as checking it; the tests and the period below read the record found
    // here.
    if (!cliente_.LocalizarCodigo(codigo)) {
        kvt::shell::RecusaCampo(QStringLiteral("Cliente não cadastrado!\n\nEscolha outro cliente."), dtcboCliente,
                                QStringLiteral("Erro de Integridade!"));
        return;
    }
    if (cliente_.Inativo) {
        kvt::shell::RecusaCampo(
            QStringLiteral("O cliente ") + cliente_.RazaoSocial.trimmed() + QStringLiteral(" está inativo."),
            dtcboCliente);
        return;
    }
    // A customer of another company is refused only when its TipoCliente is 1. In company 1, a
    // customer of company 2 passes with any other type.
    if (cliente_.Empresa != gEmpresa && cliente_.TipoCliente == 1) {
        kvt::shell::RecusaCampo(QStringLiteral("Este cliente é da empresa ") + QString::number(cliente_.Empresa) +
                                    QStringLiteral(".\n\nMude o cliente escolhido."),
                                dtcboCliente, QStringLiteral("Erro de Integridade!"));
        return;
    }
    // The result is one text holding three dates in order: period start, period end and due date.
    // The start decides for all of them: when it is not a valid date, the four date fields keep
    // what they had. The period is reckoned from today's date, but the issue date comes from
    // gDataDef.
    const QString periodo = CalculaPeriodoFaturamento(cliente_.CodigoVencimento, kvt::clock::today());
    const QDate inicio = LeData(RetiraCampoTexto(1, periodo));
    if (inicio.isValid()) {
        msk_data_emissao->setText(DataTexto(gDataDef));
        msk_data_periodo_inicial->setText(DataTexto(inicio));
        msk_data_periodo_final->setText(DataTexto(LeData(RetiraCampoTexto(2, periodo))));
        msk_data_vencimento->setText(DataTexto(LeData(RetiraCampoTexto(3, periodo))));
    }
    gString.clear();
}

void movimento_duplicata_receber::txt_numero_duplicata_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        msk_data_vencimento->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_duplicata_receber::txt_numero_duplicata_LostFocus()
{
    // As with the document number, a bill being changed would only find itself.
    if (estado() != Estado::Incluindo) return;
    const QString numero = txt_numero_duplicata->text().trimmed();
    // Many bills carry the number 1 (none given yet): it is never tested.
    if (numero.isEmpty() || numero.toLongLong() <= 1) return;
    const QString mude = QStringLiteral("\n\nMude o número da duplicata.");
    if (cDuplicataReceber().LocalizarNumeroDuplicata(gEmpresa, numero)) {
        kvt::shell::RecusaCampo(QStringLiteral("Já existe duplicata cadastrado com este número de duplicata.") + mude,
                                txt_numero_duplicata, kDuplicidade);
    }
    if (cBaixaDuplicataReceber().LocalizarNumeroDuplicata(gEmpresa, numero)) {
        kvt::shell::RecusaCampo(QStringLiteral("Existe duplicata baixada com este número de duplicata.") + mude,
                                txt_numero_duplicata, kDuplicidade);
    }
}

void movimento_duplicata_receber::txt_valor_vencimento_GotFocus()
{
    const QDate inicio = DataDoCampo(msk_data_periodo_inicial);
    const QDate fim = DataDoCampo(msk_data_periodo_final);
    // A proposal needs a new bill, a customer and both period dates; when one is missing, the
    // field keeps its value. The total is read again each time the field gains the focus and
    // replaces what was in it, so it follows a customer or period corrected afterwards.
    if (estado() == Estado::Incluindo && dtcboCliente->currentIndex() >= 0 && inicio.isValid() && fim.isValid()) {
        cMovimentoNotaAbastecimento n;
        // Kept beside the text so that GravaRegistro can tell a proposal left as it was from an
        // amount typed over it.
        valorProposto_ = n.TotalizaValorCliente(0, dtcboCliente->currentData().toInt(), inicio, fim, false);
        txt_valor_vencimento->setText(Format(valorProposto_, kValorDup));
    }
    txt_valor_vencimento->selectAll();
}

namespace {
// Shared by both amount boxes: Enter goes to the given widget, other keys pass through the decimal
// filter.
void teclaValorDup(int& keyAscii, QWidget* proximo)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        proximo->setFocus();
        return;
    }
    // The point is turned into the decimal comma before the filter sees it, so 12.5 typed on the
    // numeric keypad arrives as 12,5.
    if (keyAscii == '.') keyAscii = ',';
    FiltraTeclaDecimal(keyAscii);
}
}  // namespace

void movimento_duplicata_receber::txt_valor_vencimento_KeyPress(int& keyAscii) { teclaValorDup(keyAscii, txt_valor_custo); }

void movimento_duplicata_receber::txt_valor_custo_KeyPress(int& keyAscii) { teclaValorDup(keyAscii, cmd_ok); }

void movimento_duplicata_receber::txt_valor_vencimento_LostFocus()
{
    kvt::shell::ConfereCaixaValor(txt_valor_vencimento, kValorDup, QStringLiteral("Informe o valor do vencimento."));
}

void movimento_duplicata_receber::txt_valor_custo_LostFocus()
{
    kvt::shell::ConfereCaixaValor(txt_valor_custo, kValorDup, QStringLiteral("Informe o valor do custo bancário."));
}

// --- Check and save ------------------------------------------------------------------------------

Verificacao movimento_duplicata_receber::VerificaCampos()
{
    // Stops at the first failure and names the field to return to. Missing values are tested
    // before values are compared, so the date comparisons at the end work on valid dates only.
    auto falha = [](const QString& texto, QWidget* campo) { return Verificacao{texto, QStringLiteral("Atenção!"), campo}; };
    if (documentoDup(txt_numero_documento) <= 0) return falha(QStringLiteral("Informe o número do documento."), txt_numero_documento);
    if (dtcboCliente->currentIndex() < 0) return falha(QStringLiteral("Escolha um cliente."), dtcboCliente);
    const QDate emissao = DataDoCampo(msk_data_emissao);
    const QDate inicio = DataDoCampo(msk_data_periodo_inicial);
    const QDate fim = DataDoCampo(msk_data_periodo_final);
    const QDate vencimento = DataDoCampo(msk_data_vencimento);
    if (!emissao.isValid()) return falha(QStringLiteral("Informe a data de emissao."), msk_data_emissao);
    if (!inicio.isValid()) return falha(QStringLiteral("Informe a data do período inicial."), msk_data_periodo_inicial);
    if (!fim.isValid()) return falha(QStringLiteral("Informe a data do período final."), msk_data_periodo_final);
    if (txt_numero_duplicata->text().trimmed().isEmpty())
        return falha(QStringLiteral("Informe o número da duplicata."), txt_numero_duplicata);
    if (!vencimento.isValid()) return falha(QStringLiteral("Informe a data do vencimento."), msk_data_vencimento);
    if (valorDup(txt_valor_vencimento) == kvt::Currency())
        return falha(QStringLiteral("Informe o valor do vencimento."), txt_valor_vencimento);
    // The notes are found through the customer and period of the bill as stored, not those on the
    // screen, so editing these fields does not change which notes are counted.
    if (estado() == Estado::Alterando) {
        // A bill that settled its notes stands for them: its amount stays their total.
        const kvt::db::Recordset notas = gConexao->AbreRecordset(QStringLiteral(R"(SELECT COUNT(*), COALESCE(SUM(n.[Valor Total]), 0)
 FROM Baixa_Nota_Abastecimento n JOIN Duplicata_Receber d ON n.[Codigo do Cliente] = d.[Codigo do Cliente]
   AND n.[Numero da Duplicata] = d.[Numero do Documento] AND n.[Data do Abastecimento] >= d.[Data do Periodo Inicial]
   AND n.[Data do Abastecimento] <= d.[Data do Periodo Final]
 WHERE d.Empresa = ? AND d.[Numero do Documento] = ? AND n.Situacao = -1)"),
                                                                 {gEmpresa, documentoDup(txt_numero_documento)});
        // With settled notes of 50,00, 30,00 and 20,00 only 100,00 is accepted. With none the
        // count is 0 and the amount may be changed.
        if (notas.count() > 0 && notas.at(0, 0).toInt() > 0 && notas.at(0, 1).toCurrency() != valorDup(txt_valor_vencimento))
            return falha(QStringLiteral("O valor do vencimento deve ser o total das notas desta duplicata: ") +
                             Format(notas.at(0, 1).toCurrency(), kValorDup) + u'.',
                         txt_valor_vencimento);
    }
    // Together the three comparisons demand period start <= period end <= issue <= due date, equal
    // days allowed. For a period from the 1st to the 15th, an issue on the 15th passes and one on
    // the 14th is refused.
    if (vencimento < emissao)
        return falha(QStringLiteral("A data do vencimento deve ser maior ou igual a ") + DataTexto(emissao) + u'.',
                     msk_data_vencimento);
    if (emissao < fim)
        return falha(QStringLiteral("A data de emissão deve ser maior ou igual a ") + DataTexto(fim) + u'.', msk_data_emissao);
    if (fim < inicio)
        return falha(QStringLiteral("A data do período final deve ser maior ou igual a ") + DataTexto(inicio) + u'.',
                     msk_data_periodo_final);
    return Verificacao::ok();
}

void movimento_duplicata_receber::PreencheRegistro(cDuplicataReceber& d) const
{
    // Starts from a blank record, so what has no field on the screen, such as NumeroMovimento, is
    // left for GravaRegistro to fill. Customer and dates are read without a test: VerificaCampos
    // must have passed.
    d.Limpar();
    d.Empresa = gEmpresa;
    d.NumeroDocumento = documentoDup(txt_numero_documento);
    d.CodigoCliente = dtcboCliente->currentData().toInt();
    d.DataEmissao = DataDoCampo(msk_data_emissao);
    d.DataPeriodoInicial = DataDoCampo(msk_data_periodo_inicial);
    d.DataPeriodoFinal = DataDoCampo(msk_data_periodo_final);
    d.NumeroDuplicata = txt_numero_duplicata->text().trimmed();
    d.DataVencimento = DataDoCampo(msk_data_vencimento);
    d.ValorVencimento = valorDup(txt_valor_vencimento);
    d.ValorCustoBancario = valorDup(txt_valor_custo);
    // No selection and the entry without a holder both give 0 and leave Portador blank. What is
    // stored is the holder's reference, which MostraRegistro turns back into a list entry.
    const int portador = cboPortadorFinanceiro->currentIndex() < 0 ? 0 : cboPortadorFinanceiro->currentData().toInt();
    cPortadorFinanceiro p;
    if (portador > 0 && p.LocalizarCodigo(portador)) d.Portador = p.Referencia;
}

// Gives the number of the cash entry, which the caller stores in the bill so that bill and entry
// stay linked. Saving and re-posting both come through here, which collects the warnings in
// avisos_.
int movimento_duplicata_receber::IncluiMovimentoCaixa(kvt::Currency valor, const QDate& emissao, int documento, int cliente)
{
    return IncluiMovimentoCaixaDuplicata(valor, emissao, documento, cliente, avisos_);
}

// The entry's number is no choice of the clerk's: a re-run at another station renumbers it, and
// the entry withdrawn is the one the stored bill names.
static const QStringList kLivresDuplicata{QStringLiteral("Numero do Movimento")};

// A bill leaves its table when it is settled as well as when it is deleted.
QString movimento_duplicata_receber::MensagemRegistroExcluido() const
{
    return QStringLiteral("Esta duplicata já foi baixada ou excluída em outra estação.");
}

namespace {
// A refusal inside the transaction, told by the base once it is rolled back.
[[noreturn]] void recusaDup(const Avisos& avisos, const QString& padrao)
{
    // The latest warning is the one told; padrao serves when none was gathered.
    throw std::runtime_error((avisos.empty() ? padrao : avisos.back().texto).toStdString());
}
}  // namespace

// A new bill settles its number and amount first, then posts the cash entry, inserts itself and
// settles the notes. A change withdraws the old entry, puts the edits on the stored bill, posts
// again and updates. Refusals with a text for the clerk are thrown; the others return false.
bool movimento_duplicata_receber::GravaRegistro(bool novo)
{
    avisos_.clear();
    cDuplicataReceber d;
    PreencheRegistro(d);
    // ExcluiRegistro takes the two locks in this same order, and both must keep to it: two
    // stations taking them in opposite orders could each wait for the other.
    if (novo) {
        // The notes' lock, then the bills' guard: the number read free here is the one written.
        if (!gConexao->TravaEscritas(QStringLiteral("Movimento_Nota_Abastecimento")) || !TravaDuplicatas()) return false;
        cDuplicataReceber aberta;
        cBaixaDuplicataReceber baixada;
        if (aberta.LocalizarCodigo(gEmpresa, d.NumeroDocumento) || baixada.LocalizarCodigo(gEmpresa, d.NumeroDocumento)) {
            // The number Novo proposed, taken meanwhile by another station: the next free one.
            if (d.NumeroDocumento != proposto_)
                throw std::runtime_error(
                    "J\xc3\xa1 existe duplicata cadastrado com este n\xc3\xbamero de documento.\n\nMude o n\xc3\xbamero do documento informado.");
            // If 120 was proposed and another station saved it meanwhile, this bill takes the next
            // number instead. The cash entry, the bill and the notes all carry the number, so it
            // must be settled before any of them is written.
            d.NumeroDocumento = aberta.BuscaProximoNumeroDocumento(gEmpresa);
        }
        // The amount proposed is the notes' total when it was read; a note written since then is
        // settled by this bill too, so the bill takes their total read now, under the lock.
        if (valorProposto_ >= kvt::Currency() && d.ValorVencimento == valorProposto_) {
            // With 300,00 proposed and left unchanged, and a note of 50,00 written since, the bill
            // goes in at 350,00. Had the clerk typed 280,00, it would differ from the proposal and
            // stay.
            const kvt::Currency agora = cMovimentoNotaAbastecimento().TotalizaValorCliente(
                0, d.CodigoCliente, d.DataPeriodoInicial, d.DataPeriodoFinal, false);
            // When the notes now add up to nothing, the amount the clerk confirmed is kept rather
            // than replaced by zero.
            if (agora > kvt::Currency()) d.ValorVencimento = agora;
        }
        // Posted before the insert because the bill's row stores the entry's number, and after the
        // corrections above so that entry and bill agree on number and amount.
        d.NumeroMovimento = IncluiMovimentoCaixa(d.ValorVencimento, d.DataEmissao, d.NumeroDocumento, d.CodigoCliente);
        if (!d.Incluir()) return false;
        // The notes come last, marked with the final document number. A failure here is thrown, so
        // no bill or cash entry remains without its notes settled.
        if (!GeraBaixaNotaAbastecimento({d.CodigoCliente, d.DataPeriodoInicial, d.DataPeriodoFinal, d.DataEmissao, d.NumeroDocumento},
                                        avisos_))
            recusaDup(avisos_, QStringLiteral("Não foi possível incluir este registro!"));
    } else {
        // The change follows the bill as stored (one changed, settled or deleted at another
        // workstation since it was shown is refused): the entry it names now is the one withdrawn.
        cDuplicataReceber gravado;
        if (!TravaDuplicatas() || !ConfereGravado(gravado, dup_, kLivresDuplicata)) return false;
        // The old entry goes before the new one is posted; otherwise the same debt would stand
        // twice in the cash book.
        RetiraLancamentoDuplicata(gEmpresa, FonteDuplicata(gEmpresa, documento_), avisos_);
        // A change does not renumber a bill: whatever the number box holds, the row keeps the
        // number it is stored under.
        d.NumeroDocumento = documento_;
        // What gets written is the stored record with the edits applied to it, not the record
        // built from the fields, which knows only what has a widget.
        gravado.AplicaEdicoes(dup_, d);
        d = gravado;
        // A settlement's remainder posts nothing: the settled bill's issue posting holds the debt.
        d.NumeroMovimento = BaixaDoRestante(gEmpresa, documento_) > 0
                                ? 0
                                : IncluiMovimentoCaixa(d.ValorVencimento, d.DataEmissao, d.NumeroDocumento, d.CodigoCliente);
        if (!d.Alterar(gEmpresa, documento_)) return false;
    }
    // DepoisDeGravar looks the bill up by this number, which may differ from the one in the box
    // when a proposal was replaced.
    dup_ = d;
    return true;
}

void movimento_duplicata_receber::DepoisDeGravar(bool)
{
    // Shown here and not within GravaRegistro, where a box waiting for the clerk would hold the
    // locks against the other stations.
    MostraAvisos(avisos_);
    avisos_.clear();
    // Read again because the save may have changed the number, the amount or the cash entry; the
    // screen must show the row as stored.
    if (!dup_.LocalizarCodigo(gEmpresa, dup_.NumeroDocumento))
        ui::MsgBox(QStringLiteral("Não foi possível localizar este registro!"), ui::vbOKOnly, kIntegridadeDup);
    else
        MostraRegistro();
    (cmd_imprimir->isEnabled() ? cmd_imprimir : cmd_novo)->setFocus();
}

bool movimento_duplicata_receber::ConfirmaExclusao()
{
    // Zero means that no stored bill has been shown yet, so there is nothing to ask about.
    if (documento_ <= 0) return false;
    // No is the default button, so pressing Enter by reflex does not delete.
    return ui::MsgBox(QStringLiteral("Deseja excluir este registro?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                      QStringLiteral("Exclusão de Registro!")) == ui::vbYes;
}

bool movimento_duplicata_receber::ExcluiRegistro()
{
    avisos_.clear();
    // The notes' lock, then the bills' guard, as a new bill takes them; the bill as stored decides
    // which entry goes and which notes come back.
    cDuplicataReceber d;
    if (!gConexao->TravaEscritas(QStringLiteral("Movimento_Nota_Abastecimento")) || !TravaDuplicatas() ||
        !ConfereGravado(d, dup_, kLivresDuplicata))
        return false;
    RetiraLancamentoDuplicata(gEmpresa, FonteDuplicata(gEmpresa, documento_), avisos_);
    // Exactly one row must go; any other count ends the deletion before the notes are touched.
    if (gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Duplicata_Receber WHERE Empresa = ? AND [Numero do Documento] = ?"),
                             {gEmpresa, documento_}) != 1)
        return false;
    // Customer and period come from the stored record d, the number from documento_. Fields on the
    // screen play no part, so the notes given back are those of the bill as it was saved.
    if (!EstornaBaixaNotaAbastecimento({d.CodigoCliente, d.DataPeriodoInicial, d.DataPeriodoFinal, d.DataEmissao, documento_},
                                       avisos_))
        recusaDup(avisos_, QStringLiteral("Não foi possível excluir este registro!"));
    return true;
}

// --- Moves and search ----------------------------------------------------------------------------

bool movimento_duplicata_receber::LocalizaRegistro(Movimento movimento)
{
    const bool abertura = empresaAtiva_ < 0;
    switch (movimento) {
    case Movimento::Primeiro:
    case Movimento::Ultimo: {
        const bool ok = movimento == Movimento::Primeiro ? dup_.LocalizarPrimeiro(gEmpresa) : dup_.LocalizarUltimo(gEmpresa);
        if (!ok) {
            // After a deletion and at the opening the screen is left empty without a word.
            if (!abertura && estado() == Estado::Navegando && temRegistro())
                ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
            return false;
        }
        // The focus goes to the button that still leads somewhere: Próximo from the first bill,
        // Anterior from the last. At the opening it is left to Form_Activate, which puts it on
        // Novo.
        if (!abertura) (movimento == Movimento::Primeiro ? cmd_proximo : cmd_anterior)->setFocus();
        return true;
    }
    case Movimento::Anterior:
        // This move and the next one start from the bill held in dup_ and so take no company; dup_
        // must hold the bill on show.
        if (!dup_.LocalizarAnterior()) {
            ui::MsgBox(QStringLiteral("Início de Arquivo."), ui::vbInformation, QStringLiteral("Atenção!"));
            cmd_proximo->setFocus();
            return false;
        }
        return true;
    case Movimento::Proximo:
        if (!dup_.LocalizarProximo()) {
            ui::MsgBox(QStringLiteral("Fim de Arquivo."), ui::vbInformation, QStringLiteral("Atenção!"));
            cmd_anterior->setFocus();
            return false;
        }
        return true;
    }
    return false;
}

bool movimento_duplicata_receber::LocalizaDepoisDeExcluir()
{
    MostraAvisos(avisos_);
    avisos_.clear();
    // The last bill takes the deleted one's place on the screen; false means the company has none
    // left.
    return dup_.LocalizarUltimo(gEmpresa);
}

bool movimento_duplicata_receber::PesquisaRegistro()
{
    // gString carries the answer of the search window. It is emptied first so that a value left by
    // another screen is not taken for a choice; if it is still empty afterwards, nothing was
    // chosen.
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_duplicata_receber"), true);
    if (gString.isEmpty()) return false;
    const int numero = SomenteNumeros(RetiraGString(1)).toInt();
    gString.clear();
    if (dup_.LocalizarCodigo(gEmpresa, numero)) return true;
    ui::MsgBox(QStringLiteral("Não foi possível localizar este registro!"), ui::vbOKOnly, kIntegridadeDup);
    return false;
}

// --- Bank slip -----------------------------------------------------------------------------------

void movimento_duplicata_receber::cmd_imprimir_Click()
{
    // The click is audited even when there is no bill to print.
    GravaAuditoria(1, kTelaDuplicata, 7, DescricaoRegistro());
    if (!temRegistro()) return;
    qint64 banco = dup_.NumeroDuplicata.trimmed().toLongLong();
    if (banco == 1) {
        // The holder's next number, taken under the bills' guard where it is stored.
        kvt::db::Transacao t(*gConexao);
        // The bill is read again under the guard, since another station may have numbered it after
        // it was shown here. If so, that number is used and nothing is written.
        bool ok = t.aberta() && TravaDuplicatas() && dup_.LocalizarCodigo(gEmpresa, documento_);
        if (ok && dup_.NumeroDuplicata.trimmed().toLongLong() == 1) {
            // With 57 as the holder's last number this bill takes 58. Reading and writing share
            // one guarded transaction, so two stations cannot both take 58.
            banco = dup_.BuscaUltimoNumeroDuplicata(gEmpresa, dup_.Portador) + 1;
            ok = gConexao->ExecutaSQL(QStringLiteral("UPDATE Duplicata_Receber SET [Numero da Duplicata] = ?"
                                                     " WHERE Empresa = ? AND [Numero do Documento] = ?"),
                                      {QString::number(banco), gEmpresa, documento_}) == 1;
        } else if (ok) {
            banco = dup_.NumeroDuplicata.trimmed().toLongLong();
        }
        // The transaction is cancelled before the message opens, so the guard is not held while
        // the clerk reads it.
        if (!ok || !t.Confirma()) {
            t.Cancela();
            ui::MsgBox(QStringLiteral("Não foi possível alterar o número da duplicata bancária."), ui::vbCritical,
                       QStringLiteral("Erro de Integridade!"));
            return;
        }
        // Shown only once the number is committed; a failed attempt leaves the field with its old
        // number.
        dup_.NumeroDuplicata = QString::number(banco);
        txt_numero_duplicata->setText(dup_.NumeroDuplicata);
    }
    // The request is left in gStringChamada before the call below, with the mark |@| after each
    // part: company 1, document 120 and bank number 58 give "1|@|120|@|58|@|IMPRIMIR|@|".
    gStringChamada = QString::number(gEmpresa) + QStringLiteral("|@|") + QString::number(documento_) + QStringLiteral("|@|") +
                     QString::number(banco) + QStringLiteral("|@|IMPRIMIR|@|");
    GravaKvtNetDuplicataIni(QStringLiteral("GeraBoletoBancario"));
}

// --- Re-posting ----------------------------------------------------------------------------------

void movimento_duplicata_receber::ProcessaDuplicataReceber()
{
    ui::MsgBox(QStringLiteral("PROCESSAMENTO"), ui::vbOKOnly, QString());
    // Only the keys are listed, from kInicioReprocessamento on. The order by issue date and
    // document number is the order in which the cash entries are made again.
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Empresa, [Numero do Documento] FROM Duplicata_Receber"
                                                           " WHERE Empresa = ? AND [Data de Emissao] >= ?"
                                                           " ORDER BY [Data de Emissao], [Numero do Documento]"),
                                            {gEmpresa, kInicioReprocessamento});
    if (rs.count() == 0) {
        ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    // Each bill posted as stored at its turn, read locked in its own transaction; the entry it
    // names is replaced, so a second run leaves the book as the first did.
    int novo = 0;
    // Shared with novo by the two functions below: the first sets both while posting a bill, the
    // second reads them to choose its message and resets them for the next bill.
    bool restante = false;
    kvt::records::Reprocessa<cDuplicataReceber>(
        rs, [] { return TravaDuplicatas(); },
        [&](cDuplicataReceber& d) {
            avisos_.clear();
            // Withdrawn before posting anew, so that the bill does not end up with two entries.
            RetiraLancamentoDuplicata(gEmpresa, FonteDuplicata(gEmpresa, d.NumeroDocumento), avisos_);
            // A settlement's remainder carries no issue posting of its own.
            restante = BaixaDoRestante(gEmpresa, d.NumeroDocumento) > 0;
            novo = restante ? 0 : IncluiMovimentoCaixa(d.ValorVencimento, d.DataEmissao, d.NumeroDocumento, d.CodigoCliente);
            // Two outcomes are good: a new entry number, or a remainder, for which 0 is stored on
            // purpose. When the posting gave no number, the && stops before the UPDATE and the row
            // is left alone.
            return (restante || novo > 0) && gConexao->ExecutaSQL(QStringLiteral("UPDATE Duplicata_Receber SET [Numero do Movimento] = ?"
                                                                  " WHERE Empresa = ? AND [Numero do Documento] = ?"),
                                                   {novo, gEmpresa, d.NumeroDocumento}) == 1;
        },
        [&](const cDuplicataReceber& d, kvt::records::Turno t) {
            // A bill no longer there at its turn is passed over without a word.
            if (t == kvt::records::Turno::Ausente) return;
            MostraAvisos(avisos_);
            // A posting without a number also makes the turn fail, so it is tested first;
            // otherwise the clerk would get the more general message about the change.
            if (novo <= 0 && !restante)
                ui::MsgBox(QStringLiteral("Não foi possível incluir este registro no Caixa!"), ui::vbOKOnly, kIntegridadeDup);
            else if (t == kvt::records::Turno::Falhou)
                ui::MsgBox(QStringLiteral("Não foi possível alterar este registro!"), ui::vbOKOnly, kIntegridadeDup);
            // Each bill handled is loaded and shown as the run goes on, so the screen ends on the
            // last one it could find.
            if (dup_.LocalizarCodigo(gEmpresa, d.NumeroDocumento)) registroCarregado(true);
            avisos_.clear();
            novo = 0;
            restante = false;
        });
    avisos_.clear();
    ui::MsgBox(QStringLiteral("Processamento Concluído!"), ui::vbOKOnly, QString());
}

}  // namespace kvt::receivables
