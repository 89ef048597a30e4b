/*
 * Settles the open payables of the current company, and alters or reverses settlements already
 * made. The grid lists the payables: picking one loads it into cp_ and starts a settlement, while
 * the navigation and search buttons load settlements into b_. The same labels serve both records,
 * so modo_, mostrandoBaixa_ and registro_ tell the handlers what is on show. Ok sends the typed
 * payment to BaixaContaPagar or AlteraBaixa according to the mode. The screen can also be opened
 * by a request in gString, which Requisicao reads and which may make it close after one operation.
 */
#include "payables/baixa_contas_pagar.h"

#include "payables/consulta_pagar.h"
#include "payables/lancamentos_pagar.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cConta.h"
#include "records/cLocalCobranca.h"
#include "shell/event_wiring.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::payables {

namespace {

const QString kNome = QStringLiteral("baixa_contas_pagar");
const QString kIntegridade = QStringLiteral("Erro de Integridade.");

QString dataTexto(const QDate& d) { return Format(d, QStringLiteral("dd/mm/yyyy")); }
QString valor(kvt::Currency v) { return Format(v, QStringLiteral("###,##0.00")); }

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a QDialog, Enter in a text field would otherwise press an auto-default button; here the
    // KeyPress handlers decide where Enter goes.
    b->setAutoDefault(false);
    return b;
}

QLabel* rotulo(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// One grid column: its heading in UTF-8, its width in twips and the alignment of its cells.
struct ColunaGrade {
    const char* titulo;
    int largura;
    Qt::Alignment alinhamento;
};

// The order has to match the SELECT in PreencheGrade, which fills the cells by position. Columns
// 1, 2 and 7 are formatted by their index there, and column 9, the register number, is read back
// by grid_contas_pagar_Click.
const ColunaGrade kGrade[] = {
    {"Razão Social do Fornecedor", 2500, Qt::AlignLeft}, {"Data do Vencimento", 1000, Qt::AlignCenter},
    {"Valor", 1000, Qt::AlignRight},                     {"Complemento", 2000, Qt::AlignLeft},
    {"Número do Documento", 800, Qt::AlignLeft},         {"Loc. Cobrança", 800, Qt::AlignLeft},
    {"Cod. Conta", 800, Qt::AlignRight},                 {"Data de Emissão", 1000, Qt::AlignLeft},
    {"Empresa", 800, Qt::AlignLeft},                     {"Registro", 800, Qt::AlignLeft},
    {"Cod. Fornecedor", 800, Qt::AlignLeft},
};

}  // namespace

baixa_contas_pagar::baixa_contas_pagar(QWidget* parent) : QDialog(parent)
{
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("Baixa de Contas à Pagar"));

    grid_contas_pagar = new QTableWidget(this);
    grid_contas_pagar->setObjectName(QStringLiteral("grid_contas_pagar"));
    grid_contas_pagar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_contas_pagar->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, since the click handler looks at the current row only.
    grid_contas_pagar->setSelectionMode(QAbstractItemView::SingleSelection);
    kvt::shell::PreparaGrade(grid_contas_pagar);
    grid_contas_pagar->setWordWrap(true);
    grid_contas_pagar->verticalHeader()->setVisible(false);

    auto* dados = new QWidget(this);
    auto* form = new QFormLayout(dados);
    lbl_registro = rotulo(dados, "lbl_registro");
    lbl_fornecedor = rotulo(dados, "lbl_fornecedor");
    lbl_data_emissao = rotulo(dados, "lbl_data_emissao");
    lbl_numero_documento = rotulo(dados, "lbl_numero_documento");
    lbl_data_vencimento = rotulo(dados, "lbl_data_vencimento");
    lbl_valor_vencimento = rotulo(dados, "lbl_valor_vencimento");
    lbl_local_cobranca = rotulo(dados, "lbl_local_cobranca");
    lbl_conta = rotulo(dados, "lbl_conta");
    lbl_complemento = rotulo(dados, "lbl_complemento");
    form->addRow(QStringLiteral("Número do Registro"), lbl_registro);
    form->addRow(QStringLiteral("Código Fornecedor"), lbl_fornecedor);
    form->addRow(QStringLiteral("Data de Emissão"), lbl_data_emissao);
    form->addRow(QStringLiteral("Número Documento"), lbl_numero_documento);
    form->addRow(QStringLiteral("Data do Vencimento"), lbl_data_vencimento);
    form->addRow(QStringLiteral("Valor do Vencimento"), lbl_valor_vencimento);
    form->addRow(QStringLiteral("Local de Cobrança"), lbl_local_cobranca);
    form->addRow(QStringLiteral("Conta"), lbl_conta);
    form->addRow(QStringLiteral("Complemento"), lbl_complemento);
    chk_despesa_caixa = new QCheckBox(QStringLiteral("Despesa de Caixa"), dados);
    chk_despesa_caixa->setObjectName(QStringLiteral("chk_despesa_caixa"));
    // Display only: MostraBaixa ticks it for a settlement whose Origem is 2.
    chk_despesa_caixa->setEnabled(false);
    form->addRow(chk_despesa_caixa);

    fra_pagamento = new QGroupBox(QStringLiteral("Pagamento"), this);
    fra_pagamento->setObjectName(QStringLiteral("fra_pagamento"));
    auto* pag = new QFormLayout(fra_pagamento);
    msk_data_pagamento = kvt::shell::CampoData(fra_pagamento, "msk_data_pagamento");
    txt_valor_pagamento = new QLineEdit(fra_pagamento);
    txt_valor_pagamento->setObjectName(QStringLiteral("txt_valor_pagamento"));
    txt_valor_pagamento->setAlignment(Qt::AlignRight);
    pag->addRow(QStringLiteral("Data do Pagamento"), msk_data_pagamento);
    pag->addRow(QStringLiteral("Valor do Pagamento"), txt_valor_pagamento);

    cmd_alterar = botao(this, "cmd_alterar", QStringLiteral("&Alterar"));
    cmd_extornar = botao(this, "cmd_extornar", QStringLiteral("&Extornar"));
    cmd_pesquisa = botao(this, "cmd_pesquisa", QStringLiteral("&Pesquisa"));
    cmd_primeiro = botao(this, "cmd_primeiro", QStringLiteral("|<"));
    cmd_anterior = botao(this, "cmd_anterior", QStringLiteral("<"));
    cmd_proximo = botao(this, "cmd_proximo", QStringLiteral(">"));
    cmd_ultimo = botao(this, "cmd_ultimo", QStringLiteral(">|"));
    cmd_ok = botao(this, "cmd_ok", QStringLiteral("&Ok"));
    cmd_cancelar = botao(this, "cmd_cancelar", QStringLiteral("&Cancelar"));
    cmd_sair = botao(this, "cmd_sair", QStringLiteral("&Sair"));

    auto* meio = new QHBoxLayout;
    meio->addWidget(dados, 2);
    meio->addWidget(fra_pagamento, 1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {cmd_alterar, cmd_extornar, cmd_pesquisa, cmd_primeiro, cmd_anterior, cmd_proximo,
                           cmd_ultimo, cmd_ok, cmd_cancelar, cmd_sair})
        botoes->addWidget(b);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(grid_contas_pagar, 1);
    raiz->addLayout(meio);
    raiz->addLayout(botoes);
    resize(1000, 650);

    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .click(grid_contas_pagar, [this] { grid_contas_pagar_Click(); })
        .keyPress(grid_contas_pagar, [this](int& k) { grid_contas_pagar_KeyPress(k); })
        .gotFocus(msk_data_pagamento, [this] { msk_data_pagamento_GotFocus(); })
        .keyPress(msk_data_pagamento, [this](int& k) { msk_data_pagamento_KeyPress(k); })
        .gotFocus(txt_valor_pagamento, [this] { txt_valor_pagamento_GotFocus(); })
        .keyPress(txt_valor_pagamento, [this](int& k) { txt_valor_pagamento_KeyPress(k); })
        .lostFocus(txt_valor_pagamento, [this] { txt_valor_pagamento_LostFocus(); })
        .click(cmd_alterar, [this] { cmd_alterar_Click(); })
        .keyPress(cmd_alterar, [this](int& k) { cmd_alterar_KeyPress(k); })
        .click(cmd_extornar, [this] { cmd_extornar_Click(); })
        .click(cmd_pesquisa, [this] { cmd_pesquisa_Click(); })
        .click(cmd_primeiro, [this] { cmd_primeiro_Click(); })
        .click(cmd_anterior, [this] { cmd_anterior_Click(); })
        .click(cmd_proximo, [this] { cmd_proximo_Click(); })
        .click(cmd_ultimo, [this] { cmd_ultimo_Click(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .uncheckedButton(cmd_cancelar)
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

// Puts the state at its starting values. The first activation comes after the load, so what
// Requisicao then reads from a request replaces these zeros and is not lost.
void baixa_contas_pagar::Form_Load()
{
    GravaAuditoria(1, kNome, 1);
    // Takes off one override cursor, such as a wait cursor set while the screen was being opened;
    // with none set Qt does nothing.
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    PreencheGrade();
    modo_ = Modo::Navegando;
    flagFechar_ = 0;
    movimentoRequisicao_ = 0;
}

// Remembers that the screen lost the activation, so that coming back to it is told apart from its
// opening.
void baixa_contas_pagar::Form_Deactivate() { desativada_ = true; }

// Sets the screen up at its opening only. When the activation follows a deactivation, for example
// after another window was in front, it just drops the mark and returns; otherwise a payment being
// typed would be thrown away.
void baixa_contas_pagar::Form_Activate()
{
    if (desativada_) {
        desativada_ = false;
        return;
    }
    for (QPushButton* b : {cmd_alterar, cmd_extornar, cmd_pesquisa, cmd_primeiro, cmd_anterior, cmd_proximo,
                           cmd_ultimo, cmd_ok, cmd_cancelar, cmd_sair})
        b->setEnabled(false);
    cmd_ok->hide();
    cmd_cancelar->hide();
    fra_pagamento->setEnabled(false);
    // The first field of gString names the sender. A request from "Financeiro" takes over the
    // set-up, and the last settlement is not loaded.
    if (RetiraGString(1) == QLatin1String("Financeiro")) {
        Requisicao();
        return;
    }
    if (b_.LocalizarUltimo(gEmpresa)) {
        MostraBaixa();
        BotoesNavegacao();
    } else {
        LimpaCampos();
        // With no settlement to show, Sair is the only button on. The grid still works, and
        // picking a payable turns on Ok and Cancelar through BotoesEdicao.
        cmd_sair->setEnabled(true);
    }
    grid_contas_pagar->setFocus();
}

// Reads the request field by field: 2 is the action, 3 the date of the movement, 4 the close flag,
// 9 the bearer's code, 10 the register and 11 the movement number. They stay in members because
// cmd_ok_Click, ValidaCampos and Extorna need them later.
void baixa_contas_pagar::Requisicao()
{
    const QString pedido = gString;
    // gString is shared with other dialogs, so it is emptied as soon as it is copied;
    // cmd_pesquisa_Click, for one, takes a text left in it as an answer.
    gString.clear();
    requisicao_ = true;
    const QString acao = RetiraCampoTexto(2, pedido);
    dataRequisicao_ = LeData(RetiraCampoTexto(3, pedido));
    // toInt gives 0 for a missing or non-numeric field, and a flag of 0 leaves the screen open
    // after the operation.
    flagFechar_ = RetiraCampoTexto(4, pedido).toInt();
    codigoPortador_ = RetiraCampoTexto(9, pedido).toInt();
    const int registro = RetiraCampoTexto(10, pedido).toInt();
    movimentoRequisicao_ = RetiraCampoTexto(11, pedido).toInt();
    // For an inclusion the user still has to pick the payable in the grid; the rest follows the
    // normal path of a settlement.
    if (acao == QLatin1String("Incluir")) {
        grid_contas_pagar->setFocus();
        return;
    }
    if (acao != QLatin1String("Alterar") && acao != QLatin1String("Excluir")) return;
    registro_ = registro;
    if (b_.LocalizarCodigo(gEmpresa, registro)) MostraBaixa();
    if (acao == QLatin1String("Alterar")) {
        GravaAuditoria(1, kNome, 3);
        if (mostrandoBaixa_) {
            // The mode and the payment frame are set after MostraBaixa, which itself goes back to
            // Navegando and locks the frame. In the other order the edit would be closed at once.
            modo_ = Modo::Alterando;
            BotoesEdicao();
            fra_pagamento->setEnabled(true);
            msk_data_pagamento->setFocus();
        }
    } else {
        // The user is still asked, and Extorna closes the screen on either answer when the request
        // set the flag.
        Extorna(true);
    }
}

void baixa_contas_pagar::PreencheGrade()
{
    // clear() removes the headings together with the cells, so they are set again on every refill.
    grid_contas_pagar->clear();
    grid_contas_pagar->setColumnCount(int(std::size(kGrade)));
    QStringList titulos;
    for (const ColunaGrade& c : kGrade) titulos << QString::fromUtf8(c.titulo);
    grid_contas_pagar->setHorizontalHeaderLabels(titulos);
    // Twips to pixels by whole division: 2500 / 15 gives 166.
    for (int i = 0; i < int(std::size(kGrade)); ++i) grid_contas_pagar->setColumnWidth(i, kGrade[i].largura / 15);
    // The payables due first come first, and the register number settles the order within a day.
    const auto rs = gConexao->AbreRecordset(QStringLiteral(R"(SELECT nome_fornecedor, data_vencimento, valor, complemento,
       numero_documento, local_cobranca, codigo_conta, data_emissao, empresa, registro, codigo_fornecedor
  FROM contas_pagar
 WHERE contas_pagar.empresa = ?
 ORDER BY data_vencimento, registro)"),
                                            {gEmpresa});
    grid_contas_pagar->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        for (int c = 0; c < int(std::size(kGrade)); ++c) {
            const kvt::db::Field f = rs.at(r, c);
            QString t;
            // Column 2 is the amount, columns 1 and 7 are dates; the others go in as the text of
            // the field.
            if (c == 2) t = Format(f.toCurrency(), QStringLiteral("###,###,##0.00"));
            else if (c == 1 || c == 7) t = dataTexto(f.toDate());
            else t = f.toString();
            auto* item = new QTableWidgetItem(t);
            item->setTextAlignment(kGrade[c].alinhamento | Qt::AlignVCenter);
            grid_contas_pagar->setItem(r, c, item);
        }
    }
    kvt::shell::AjustaGrade(grid_contas_pagar);
}

// Empties the form but leaves registro_, modo_ and b_ as they are. It has to come before
// BotoesNavegacao, which reads mostrandoBaixa_ to decide whether Alterar and Extornar may be used.
void baixa_contas_pagar::LimpaCampos()
{
    for (QLabel* l : {lbl_registro, lbl_fornecedor, lbl_data_emissao, lbl_numero_documento, lbl_data_vencimento,
                      lbl_valor_vencimento, lbl_local_cobranca, lbl_conta, lbl_complemento})
        l->clear();
    chk_despesa_caixa->setChecked(false);
    msk_data_pagamento->clear();
    txt_valor_pagamento->clear();
    mostrandoBaixa_ = false;
}

void baixa_contas_pagar::BotoesNavegacao()
{
    // A settlement with Origem 2, the one shown as a cash expense, can be looked at but not
    // altered or reversed here. The value depends on b_ and mostrandoBaixa_, so the record has to
    // be shown or cleared first.
    const bool alteravel = mostrandoBaixa_ && b_.Origem != 2;
    cmd_alterar->setEnabled(alteravel);
    cmd_extornar->setEnabled(alteravel);
    cmd_pesquisa->setEnabled(true);
    cmd_sair->setEnabled(true);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) {
        b->setEnabled(true);
        b->show();
    }
    cmd_ok->hide();
    cmd_cancelar->hide();
    cmd_ok->setEnabled(false);
    cmd_cancelar->setEnabled(false);
    fra_pagamento->setEnabled(false);
}

// The counterpart of BotoesNavegacao: only Ok and Cancelar stay usable. It does not unlock the
// payment frame, so each caller does that itself.
void baixa_contas_pagar::BotoesEdicao()
{
    for (QPushButton* b : {cmd_alterar, cmd_extornar, cmd_pesquisa, cmd_sair, cmd_primeiro, cmd_anterior,
                           cmd_proximo, cmd_ultimo})
        b->setEnabled(false);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) b->hide();
    cmd_ok->show();
    cmd_cancelar->show();
    cmd_ok->setEnabled(true);
    cmd_cancelar->setEnabled(true);
}

// Fills the labels for a payable and for a settlement alike. registro_ is not a parameter and has
// to be set before the call, or the label would show the number of the record before.
void baixa_contas_pagar::MostraRotulos(int codigoFornecedor, const QString& nomeGuardado, const QDate& emissao,
                                       const QString& documento, const QDate& vencimento, kvt::Currency v, int local,
                                       int conta, const QString& complemento)
{
    lbl_registro->setText(QString::number(registro_));
    // A code of 0 or less has no supplier record behind it, so the name kept with the document is
    // shown. With a code the name is looked up, and a failed lookup is shown in the label itself.
    if (codigoFornecedor <= 0) {
        lbl_fornecedor->setText(nomeGuardado);
    } else {
        const DadosFornecedor f = FornecedorDe(gEmpresa, codigoFornecedor);
        lbl_fornecedor->setText(f.encontrado ? f.nome : QStringLiteral("** Não Cadastrado **"));
    }
    lbl_data_emissao->setText(dataTexto(emissao));
    lbl_numero_documento->setText(documento);
    lbl_data_vencimento->setText(dataTexto(vencimento));
    lbl_valor_vencimento->setText(valor(v));
    cLocalCobranca l;
    lbl_local_cobranca->setText(l.LocalizarCodigo(local) ? l.Nome : QStringLiteral("** Não Cadastrada **"));
    cConta c;
    lbl_conta->setText(c.LocalizarCodigo(conta) ? c.Nome : QStringLiteral("** Não Cadastrada **"));
    lbl_complemento->setText(complemento);
}

void baixa_contas_pagar::MostraContaPagar(int registro)
{
    if (!cp_.LocalizarCodigo(gEmpresa, registro)) {
        kvt::ui::MsgBox(QStringLiteral("Vencimento não cadastrado."), kvt::ui::vbInformation,
                        QStringLiteral("Erro de consistência!"));
        return;
    }
    registro_ = registro;
    // A separate object does the lookup, so b_ keeps the settlement that navigation stands on.
    cBaixaPagar usada;
    if (usada.LocalizarCodigo(gEmpresa, registro)) {
        // A settlement already holds the number: the payable moves to a free one.
        int novo = 0;
        {
            // The transaction lives in its own block and is over before a message box waits for
            // the user. novo stays above 0 only if the transaction opened, the change gave a new
            // number and the commit worked; each failure ends as 0.
            kvt::db::Transacao t(*gConexao);
            novo = t.aberta() ? cp_.AlterarRegistro(gEmpresa, registro) : 0;
            if (novo > 0 && !t.Confirma()) novo = 0;
        }
        if (novo <= 0) {
            kvt::ui::MsgBox(QStringLiteral("Não será possível baixar este registro.\r\nEntre em contato com o suporte técnico."),
                            kvt::ui::vbCritical, QStringLiteral("Erro ao tentar corrigir o registro!"));
        } else {
            kvt::ui::MsgBox(QStringLiteral("O Registro foi corrigido automaticamente para poder ser baixado."),
                            kvt::ui::vbInformation, QStringLiteral("Correção Automática!"));
            // From here on the new number counts. If payable 350 becomes 351, the label, the
            // reloaded cp_ and the payment sent by cmd_ok_Click all use 351.
            registro_ = novo;
            if (!cp_.LocalizarCodigo(gEmpresa, novo))
                kvt::ui::MsgBox(QStringLiteral("Registro nao encontrato para ser baixado.\r\nEntre em contato com o suporte técnico."),
                                kvt::ui::vbCritical, QStringLiteral("Erro de Integridade!"));
            // The row in the grid still carries the old number, which a later click would look up
            // in vain.
            PreencheGrade();
        }
    }
    modo_ = Modo::Baixando;
    // The labels now describe a payable, so Extorna and cmd_alterar_Click must not take it for a
    // settlement.
    mostrandoBaixa_ = false;
    chk_despesa_caixa->setChecked(false);
    MostraRotulos(cp_.CodigoFornecedor, cp_.NomeFornecedor, cp_.DataEmissao, cp_.NumeroDocumento, cp_.DataVencimento,
                  cp_.Valor, cp_.LocalCobranca, cp_.Conta, cp_.Complemento);
    // Left empty on purpose for the GotFocus handlers, which propose a date and an amount when the
    // user enters the fields.
    msk_data_pagamento->clear();
    txt_valor_pagamento->clear();
}

// Shows the settlement that a lookup has just loaded into b_, so it may only follow a successful
// one. It ends any edit: the mode goes back to Navegando and the payment frame is locked.
void baixa_contas_pagar::MostraBaixa()
{
    mostrandoBaixa_ = true;
    modo_ = Modo::Navegando;
    registro_ = b_.Registro;
    chk_despesa_caixa->setChecked(b_.Origem == 2);
    MostraRotulos(b_.CodigoFornecedor, b_.NomeFornecedor, b_.DataEmissao, b_.NumeroDocumento, b_.DataVencimento,
                  b_.Valor, b_.LocalCobranca, b_.CodigoConta, b_.Complemento);
    msk_data_pagamento->setText(dataTexto(b_.DataPagamento));
    txt_valor_pagamento->setText(valor(b_.ValorPagamento));
    fra_pagamento->setEnabled(false);
    // Set here as well as in BotoesNavegacao, because cmd_alterar_KeyPress shows a settlement
    // without calling that method.
    cmd_alterar->setEnabled(b_.Origem != 2);
    cmd_extornar->setEnabled(b_.Origem != 2);
}

void baixa_contas_pagar::grid_contas_pagar_Click()
{
    // A click during an alteration is ignored, so the settlement being edited is not swapped for a
    // payable. During a settlement another row may be picked.
    if (modo_ == Modo::Alterando) return;
    const int r = grid_contas_pagar->currentRow();
    // Column 9 holds the register number. With no current row or an empty cell the number becomes
    // 0 and the click has no effect.
    const QTableWidgetItem* it = r >= 0 ? grid_contas_pagar->item(r, 9) : nullptr;
    const int registro = it ? it->text().toInt() : 0;
    if (registro <= 0) return;
    BotoesEdicao();
    fra_pagamento->setEnabled(true);
    MostraContaPagar(registro);
}

void baixa_contas_pagar::grid_contas_pagar_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    grid_contas_pagar_Click();
    // The focus moves on to the date only when the screen is in settlement mode after the click.
    if (modo_ == Modo::Baixando) msk_data_pagamento->setFocus();
}

void baixa_contas_pagar::msk_data_pagamento_GotFocus()
{
    // A valid date already in the field is never overwritten, and nothing is proposed while the
    // screen is just browsing.
    if (modo_ == Modo::Navegando || kvt::shell::DataDoCampo(msk_data_pagamento).isValid()) return;
    // The date of the request goes first, because ValidaCampos accepts no other one when the flag
    // is set. Without a request a settlement is proposed for its due date.
    if (flagFechar_ > 0 && dataRequisicao_.isValid()) msk_data_pagamento->setText(dataTexto(dataRequisicao_));
    else if (modo_ == Modo::Baixando) msk_data_pagamento->setText(dataTexto(cp_.DataVencimento));
}

void baixa_contas_pagar::msk_data_pagamento_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txt_valor_pagamento->setFocus();
}

void baixa_contas_pagar::txt_valor_pagamento_GotFocus()
{
    const auto v = kvt::shell::ValorDaCaixa(txt_valor_pagamento);
    // The full amount of the payable is proposed only while the box reads as zero, so an amount
    // typed earlier survives a return to the field.
    if (modo_ == Modo::Baixando && v && v->isZero())
        txt_valor_pagamento->setText(Format(cp_.Valor, QStringLiteral("###,###,##0.00")));
}

void baixa_contas_pagar::txt_valor_pagamento_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cmd_ok->setFocus();
        return;
    }
    // The point is turned into a comma before the filter sees it, so "12.50" typed on a numeric
    // keypad arrives as "12,50".
    if (keyAscii == '.') keyAscii = ',';
    FiltraTeclaDecimal(keyAscii);
}

void baixa_contas_pagar::txt_valor_pagamento_LostFocus()
{
    kvt::shell::ConfereCaixaValor(txt_valor_pagamento, QStringLiteral("###,##0.00"),
                                  QStringLiteral("Informe o valor do pagamento."));
}

// Checks the date, then the amount, then the tie to the request, and stops at the first failure
// with the focus on the field concerned.
bool baixa_contas_pagar::ValidaCampos()
{
    auto falha = [](QWidget* campo, const QString& texto) {
        return kvt::shell::RecusaCampo(texto, campo, QStringLiteral("Atenção!"));
    };
    const QDate pagamento = kvt::shell::DataDoCampo(msk_data_pagamento);
    if (!pagamento.isValid()) return falha(msk_data_pagamento, QStringLiteral("Informe a data de pagamento."));
    // A text that gives no amount counts as zero and is refused together with zero and negative
    // amounts.
    if (kvt::shell::ValorDaCaixa(txt_valor_pagamento).value_or(kvt::Currency()) <= kvt::Currency())
        return falha(txt_valor_pagamento, QStringLiteral("Informe o valor do pagamento."));
    if (flagFechar_ != 0 && pagamento != dataRequisicao_)
        return falha(msk_data_pagamento, QStringLiteral("A data de pagamento não aceita.\r\nDeve ser igual a do movimento financeiro.\r\nOu seja:") +
                                             dataTexto(dataRequisicao_));
    return true;
}

// The question travels to the selection dialog in gString and the answer comes back in the same
// variable, in its second field. An empty field counts as "DINHEIRO", and gString is emptied so
// that no later reader finds the answer.
QString baixa_contas_pagar::FormaPagamento()
{
    gString = QStringLiteral("Selecione a forma de pagamento!|@|2|@|1|@|DINHEIRO|@|1|@|BANCO|@|");
    auto* tela = new kvt::shell::opcaoGeral();
    kvt::ui::ShowModal(tela);
    delete tela;
    QString forma = RetiraGString(2);
    gString.clear();
    return forma.isEmpty() ? QStringLiteral("DINHEIRO") : forma;
}

void baixa_contas_pagar::cmd_ok_Click()
{
    if (modo_ == Modo::Navegando || !ValidaCampos()) return;
    const Modo modo = modo_;
    // Turns Ok off and locks the payment frame before the dialog for the form of payment opens, so
    // the same payment cannot be sent again meanwhile. The locked fields can still be read below.
    BotoesNavegacao();
    Pagamento p;
    p.registro = registro_;
    p.dataPagamento = kvt::shell::DataDoCampo(msk_data_pagamento);
    p.valorPagamento = kvt::shell::ValorDaCaixa(txt_valor_pagamento).value_or(kvt::Currency());
    // Taken from the label, so it is the name that MostraRotulos settled on and not a new lookup.
    p.nomeFornecedor = lbl_fornecedor->text();
    p.codigoPortador = codigoPortador_;
    p.formaPagamento = FormaPagamento();
    // Built now, while the labels still show the record; further down they are filled again or
    // cleared.
    const QString descricao = QStringLiteral("Dt.Venc:") + lbl_data_vencimento->text() + QStringLiteral("Dt.Pg:") +
                              msk_data_pagamento->text() + QStringLiteral(" Vlr:") + txt_valor_pagamento->text() +
                              QStringLiteral(" Forn:") + lbl_fornecedor->text() + QStringLiteral(" Reg:") +
                              QString::number(registro_);
    Avisos avisos;
    Resultado r;
    if (modo == Modo::Baixando) {
        r = BaixaContaPagar(gEmpresa, p, avisos);
        if (r == Resultado::Feito) GravaAuditoria(1, kNome, 10, descricao);
    } else {
        // b_ still holds the values from before the change, since it is read again only at the end
        // of the method.
        const QString antes = QStringLiteral("De: Dt.Venc:") + dataTexto(b_.DataVencimento) + QStringLiteral("Dt.Pg:") +
                              dataTexto(b_.DataPagamento) + QStringLiteral(" Vlr:") + valor(b_.ValorPagamento) +
                              QStringLiteral(" Forn:") + b_.NomeFornecedor + QStringLiteral(" Reg:") +
                              QString::number(registro_);
        r = AlteraBaixa(gEmpresa, p, {dataRequisicao_, movimentoRequisicao_, requisicao_}, avisos);
        if (r == Resultado::Feito) {
            // An alteration leaves two rows, "De:" and "Para:", so that old and new values can be
            // compared. An operation that was not done leaves neither.
            GravaAuditoria(1, kNome, 10, antes);
            GravaAuditoria(1, kNome, 10, QStringLiteral("Para: ") + descricao);
        }
    }
    MostraAvisos(avisos);
    // A screen opened by a request with the flag set closes after one operation, whether it
    // succeeded or not; the notices have been shown by then.
    if (flagFechar_ > 0) {
        Fecha();
        return;
    }
    if (modo == Modo::Baixando) PreencheGrade();
    modo_ = Modo::Navegando;
    // The record is read back from the database, so the screen shows what was stored and not what
    // was typed.
    if (b_.LocalizarCodigo(gEmpresa, registro_)) {
        MostraBaixa();
        BotoesNavegacao();
    } else {
        // A missing settlement is worth a message only when the operation reported success; after
        // a refused one there may be none to find.
        if (r == Resultado::Feito)
            kvt::ui::MsgBox(QStringLiteral("Não foi possível localiar o registro!"), kvt::ui::vbOKOnly, kIntegridade);
        LimpaCampos();
        BotoesNavegacao();
    }
    grid_contas_pagar->setFocus();
}

void baixa_contas_pagar::cmd_cancelar_Click()
{
    GravaAuditoria(1, kNome, 9);
    if (flagFechar_ > 0) {
        Fecha();
        return;
    }
    // Kept because the mode is reset before the branch that depends on it.
    const bool eraAlteracao = modo_ == Modo::Alterando;
    modo_ = Modo::Navegando;
    // A cancelled alteration leaves an empty form with Sair as the only button, and the user goes
    // on from the grid. A cancelled settlement goes back to the last settlement with the
    // navigation on.
    if (eraAlteracao) {
        for (QPushButton* b : {cmd_alterar, cmd_extornar, cmd_pesquisa, cmd_primeiro, cmd_anterior, cmd_proximo,
                               cmd_ultimo, cmd_ok, cmd_cancelar})
            b->setEnabled(false);
        cmd_ok->hide();
        cmd_cancelar->hide();
        cmd_sair->setEnabled(true);
        LimpaCampos();
        fra_pagamento->setEnabled(false);
    } else {
        LimpaCampos();
        if (b_.LocalizarUltimo(gEmpresa)) MostraBaixa();
        BotoesNavegacao();
    }
    grid_contas_pagar->setFocus();
}

void baixa_contas_pagar::cmd_alterar_Click()
{
    GravaAuditoria(1, kNome, 3);
    // The same rule as in BotoesNavegacao, tested again here because the handler would otherwise
    // open an edit with nothing on show. The audit row above is written even when the click is
    // refused.
    if (!mostrandoBaixa_ || b_.Origem == 2) return;
    modo_ = Modo::Alterando;
    BotoesEdicao();
    fra_pagamento->setEnabled(true);
    msk_data_pagamento->setFocus();
}

// Starts the batch processing of the company's settlements, which has no button and answers only
// while Alterar has the focus. P is the 16th letter, hence the control code 16.
void baixa_contas_pagar::cmd_alterar_KeyPress(int& keyAscii)
{
    if (keyAscii != 16) return;   // Ctrl+P
    keyAscii = 0;
    kvt::ui::MsgBox(QStringLiteral("PROCESSAMENTO"), kvt::ui::vbOKOnly);
    Avisos avisos;
    const Processamento p = ProcessaBaixaContasPagar(gEmpresa, avisos);
    MostraAvisos(avisos);
    if (p.semRegistros)
        kvt::ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), kvt::ui::vbOKOnly,
                        QStringLiteral("Erro de Verificação!"));
    kvt::ui::MsgBox(QStringLiteral("Processamento Concluído!"), kvt::ui::vbOKOnly);
    // The processing may have changed the settlements, so the last one is read again.
    if (b_.LocalizarUltimo(gEmpresa)) MostraBaixa();
}

void baixa_contas_pagar::cmd_extornar_Click()
{
    GravaAuditoria(1, kNome, 19);
    Extorna(true);
}

// Reverses the settlement on show. The question comes last in the condition, so nobody is asked
// when there is nothing to reverse, and perguntar set to false leaves it out.
void baixa_contas_pagar::Extorna(bool perguntar)
{
    if (registro_ > 0 && mostrandoBaixa_ &&
        (!perguntar || kvt::ui::MsgBox(QStringLiteral("Deseja Realmente Extornar Esta Baixa?"),
                                       kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                                       QStringLiteral("Extorno de Baixa de Conas à Pagar!")) == kvt::ui::vbYes)) {
        // The text is put together before the reversal, because LimpaCampos empties these labels
        // afterwards.
        const QString descricao = QStringLiteral("Dt.Venc:") + lbl_data_vencimento->text() + QStringLiteral("Dt.Pg:") +
                                  msk_data_pagamento->text() + QStringLiteral(" Vlr:") + txt_valor_pagamento->text() +
                                  QStringLiteral(" Forn:") + lbl_fornecedor->text() + QStringLiteral(" Reg:") +
                                  QString::number(registro_);
        Avisos avisos;
        if (ExtornaBaixa(gEmpresa, registro_, {dataRequisicao_, movimentoRequisicao_, requisicao_}, avisos) == Resultado::Feito)
            GravaAuditoria(1, kNome, 10, descricao);
        MostraAvisos(avisos);
        PreencheGrade();
        // Cleared first, so that when no settlement is left the form stays empty and
        // BotoesNavegacao turns Alterar and Extornar off.
        LimpaCampos();
        if (b_.LocalizarUltimo(gEmpresa)) MostraBaixa();
        BotoesNavegacao();
    }
    // Outside the condition, so a "No" also takes the user back to the screen that made the
    // request.
    if (flagFechar_ > 0) Fecha();
}

void baixa_contas_pagar::cmd_pesquisa_Click()
{
    GravaAuditoria(1, kNome, 5);
    auto* tela = new consulta_baixa_contas_pagar();
    kvt::ui::ShowModal(tela);
    delete tela;
    // The search answers through gString, and an empty text means that nothing was chosen; the
    // settlement on show then stays.
    if (gString.isEmpty()) return;
    registro_ = RetiraGString(1).toInt();
    gString.clear();
    if (b_.LocalizarCodigo(gEmpresa, registro_)) {
        MostraBaixa();
        BotoesNavegacao();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível localiar o registro!"), kvt::ui::vbOKOnly, kIntegridade);
    }
}

void baixa_contas_pagar::cmd_primeiro_Click()
{
    GravaAuditoria(1, kNome, 12);
    b_.Empresa = gEmpresa;
    // LocalizarPrimeiro takes no company, so b_.Empresa is set above. The search for the last
    // record comes first as a test that the company has settlements at all.
    if (b_.LocalizarUltimo(gEmpresa) && b_.LocalizarPrimeiro()) {
        MostraBaixa();
        BotoesNavegacao();
        cmd_proximo->setFocus();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Não há registro nesta empresa."), kvt::ui::vbOKOnly,
                        QStringLiteral("Erro de Verificação!"));
    }
}

void baixa_contas_pagar::cmd_anterior_Click()
{
    GravaAuditoria(1, kNome, 13);
    // The step starts from the record in b_. With no settlement on show there is no starting
    // point, and the answer is the same as at the beginning of the file.
    if (mostrandoBaixa_ && b_.LocalizarAnterior()) {
        MostraBaixa();
        BotoesNavegacao();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbOKOnly, QStringLiteral("Atenção!"));
        // The focus goes to the button for the opposite direction, the one that can still lead
        // somewhere.
        cmd_proximo->setFocus();
    }
}

void baixa_contas_pagar::cmd_proximo_Click()
{
    GravaAuditoria(1, kNome, 14);
    if (mostrandoBaixa_ && b_.LocalizarProximo()) {
        MostraBaixa();
        BotoesNavegacao();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Fim de Arquivo."), kvt::ui::vbOKOnly, QStringLiteral("Atenção!"));
        cmd_anterior->setFocus();
    }
}

void baixa_contas_pagar::cmd_ultimo_Click()
{
    GravaAuditoria(1, kNome, 15);
    if (b_.LocalizarUltimo(gEmpresa)) {
        MostraBaixa();
        BotoesNavegacao();
        cmd_anterior->setFocus();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Não há registro nesta empresa."), kvt::ui::vbOKOnly,
                        QStringLiteral("Erro de Verificação!"));
    }
}

void baixa_contas_pagar::Form_KeyDown(int& keyCode, int shift)
{
    // Combinations with Shift, Ctrl or Alt are left alone. Unlisted keys return before keyCode is
    // cleared and so keep their usual effect.
    if (shift != 0) return;
    QPushButton* b = nullptr;
    switch (keyCode) {
    case kvt::shell::vbKeyF3: b = cmd_alterar; break;
    case kvt::shell::vbKeyF5: b = cmd_pesquisa; break;
    case kvt::shell::vbKeyF7: b = cmd_primeiro; break;
    case kvt::shell::vbKeyF8: b = cmd_anterior; break;
    case kvt::shell::vbKeyF9: b = cmd_proximo; break;
    case kvt::shell::vbKeyF10: b = cmd_ultimo; break;
    case kvt::shell::vbKeyF11: b = cmd_ok; break;
    case kvt::shell::vbKeyF12: b = cmd_cancelar; break;
    default: return;
    }
    keyCode = 0;
    kvt::shell::clickByKey(b);
}

void baixa_contas_pagar::cmd_sair_Click() { Fecha(); }

// Every close from the code goes through here. The wiring object was not kept in a member, so it
// is looked up from the dialog, and unloading through it leads to Form_Unload.
void baixa_contas_pagar::Fecha() { kvt::shell::EventWiring::of(this)->unloadMe(); }

// cancel is left untouched, so this handler does not hold the closing back.
void baixa_contas_pagar::Form_Unload(int& cancel)
{
    (void)cancel;
    GravaAuditoria(1, kNome, 11);
    GravaRetornoFim();
}

}  // namespace kvt::payables
