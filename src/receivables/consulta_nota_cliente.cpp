/*
 * Lists the fuel notes of a customer, or of one member of an agreement customer, with their total
 * over a period. The shared base builds the controls, reads the notes into linhas_ with
 * BuscaDatas, which also works out the period and total_, and then moves those inside the period
 * to the grid with CarregaLinhas, which empties linhas_. The two dialogs differ in how focus
 * events lead to that pair of calls: leaving a code, a combo box or the end date starts a search.
 * The customer dialog also compares the total with the credit limit and looks for overdue bills.
 */
#include "receivables/consulta_nota_cliente.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "receivables/clientes_receber.h"
#include "receivables/formatos_receber.h"
#include "records/cCliente.h"
#include "records/cClienteConveniado.h"
#include "records/cDuplicataReceber.h"
#include "records/cLimiteCreditoCliente.h"
#include "records/cParametro.h"
#include "shell/kvt_parametros_instalacao.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::receivables {

namespace {

const QString kAtencao = QStringLiteral("Atenção!");

// Same order as the first eight SELECT columns in BuscaDatas and as Linha::textos. CarregaLinhas
// indexes this table by text position, so a ninth text without an entry here would read past its
// end.
const kvt::shell::ColunaGrade kColunas[] = {
    {"Data abast.", 1000, Qt::AlignCenter},    {"Per.", 400, Qt::AlignCenter},
    {"Tipo mov.", 400, Qt::AlignCenter},       {"Nome do Produto", 3000, Qt::AlignLeft},
    {"Valor Total", 800, Qt::AlignCenter},     {"Numero da Nota", 800, Qt::AlignCenter},
    {"Codigo do Produto", 900, Qt::AlignCenter}, {"Empresa", 750, Qt::AlignCenter},
};

// Builds a sunken, right-aligned label for an amount; the parent widget owns it.
QLabel* painel(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

}  // namespace

// --- What both listings share ---------------------------------------------------------------------

consulta_nota_base::consulta_nota_base(const QString& nome, const QString& titulo, QWidget* parent) : QDialog(parent)
{
    // Creates the shared controls without placing them. Each derived constructor builds its own
    // extra widget first and then calls Monta, which does the layout.
    setObjectName(nome);
    setWindowTitle(titulo);
    txt_cliente = kvt::shell::Campo(this, "txt_cliente");
    txt_cliente->setMaximumWidth(90);
    dtcboCliente = new QComboBox(this);
    dtcboCliente->setObjectName(QStringLiteral("dtcboCliente"));
    dtcboCliente->setMinimumWidth(320);
    msk_data_inicial = kvt::shell::CampoData(this, "msk_data_inicial");
    msk_data_final = kvt::shell::CampoData(this, "msk_data_final");
    chk_fixar_data_final = new QCheckBox(QStringLiteral("&Mantém última data fixa"), this);
    chk_fixar_data_final->setObjectName(QStringLiteral("chk_fixar_data_final"));
    lblTotal = painel(this, "lblTotal");
    MSFlexGrid = new QTableWidget(this);
    MSFlexGrid->setObjectName(QStringLiteral("MSFlexGrid"));
    // The grid is for reading only: cells cannot be edited and one whole row is selected at a
    // time.
    MSFlexGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    kvt::shell::PreparaGrade(MSFlexGrid);
    MSFlexGrid->setWordWrap(true);
    MSFlexGrid->verticalHeader()->setVisible(false);
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("F6"));
}

// Lays out the dialog from top to bottom, with one optional widget between customer and dates and
// another below the total; null leaves that place out. Call it once, since a QWidget accepts a
// single top-level layout.
void consulta_nota_base::Monta(QWidget* entreClienteEDatas, QWidget* abaixoDoTotal)
{
    auto* cliente = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("C&liente"), this);
    // The buddy makes the label's Alt shortcut move the focus to the code box.
    rotulo->setBuddy(txt_cliente);
    cliente->addWidget(rotulo);
    cliente->addWidget(txt_cliente);
    cliente->addWidget(dtcboCliente, 1);
    auto* datas = new QHBoxLayout;
    for (const auto& [texto, data] : {std::pair{QStringLiteral("&Data Inicial"), msk_data_inicial},
                                      std::pair{QStringLiteral("D&ata Final"), msk_data_final}}) {
        auto* r = new QLabel(texto, this);
        r->setBuddy(data);
        datas->addWidget(r);
        datas->addWidget(data);
    }
    datas->addWidget(chk_fixar_data_final);
    datas->addStretch(1);
    datas->addWidget(new QLabel(QStringLiteral("Total"), this));
    datas->addWidget(lblTotal);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(cliente);
    if (entreClienteEDatas) raiz->addWidget(entreClienteEDatas);
    raiz->addLayout(datas);
    if (abaixoDoTotal) raiz->addWidget(abaixoDoTotal);
    // The stretch factor gives the grid the height left over when the dialog grows.
    raiz->addWidget(MSFlexGrid, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmd_sair);
    raiz->addLayout(botoes);
    resize(880, 560);
}

// Resets the grid to its headings and one blank row, so that there is a cell 0,0 to make current
// even without notes.
void consulta_nota_base::MontaGrid()
{
    kvt::shell::MontaGradePesquisa(MSFlexGrid, kColunas, true);
    MSFlexGrid->setRowCount(1);
    MSFlexGrid->setCurrentCell(0, 0);
}

void consulta_nota_base::LimpaDatas()
{
    msk_data_inicial->clear();
    msk_data_final->clear();
}

// Checks customer, start date and end date in that order and stops at the first refusal, which
// names the box to return to. The dates are compared only once both are known to be valid.
bool consulta_nota_base::ValidaCampos()
{
    auto falha = [](QWidget* campo, const QString& texto) { return kvt::shell::RecusaCampo(texto, campo, kAtencao); };
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial);
    const QDate final = kvt::shell::DataDoCampo(msk_data_final);
    if (ClienteEscolhido(dtcboCliente) <= 0) return falha(dtcboCliente, QStringLiteral("Escolha o cliente."));
    if (!inicial.isValid()) return falha(msk_data_inicial, QStringLiteral("Informe a data inicial."));
    if (!final.isValid()) return falha(msk_data_final, QStringLiteral("Informe a data final."));
    // Equal dates pass, so the message quotes the day before the start: with a start of 10/05 and
    // an end of 08/05 it asks for a date greater than 09/05.
    if (final < inicial)
        return falha(msk_data_final, QStringLiteral("A data final dever ser maior que ") + DataTexto(inicial.addDays(-1)) +
                                         QStringLiteral("."));
    return true;
}

// Reads the notes into linhas_, derives the period from them, fills the date boxes and adds up
// total_. Returns true only for a total above zero; a failed query gives a message and false, with
// linhas_ empty. The customer code comes from txt_cliente and, for members, the member from
// conveniado_, so callers set those first.
bool consulta_nota_base::BuscaDatas()
{
    total_ = kvt::Currency();
    LimpaDatas();
    lblTotal->clear();
    // The member listing skips this reset because its CarregaGrid goes on to CarregaLinhas, which
    // rebuilds the grid whatever the result.
    if (porCliente_) MontaGrid();
    linhas_.clear();
    // Columns 0 to 7 are shown; 8 and 10, quantity and unit discount, serve only the net amount
    // below. The indexes in the loop depend on this order.
    QString sql = QStringLiteral(R"(SELECT Movimento_Nota_Abastecimento.[Data do Abastecimento], Movimento_Nota_Abastecimento.Periodo,
       Movimento_Nota_Abastecimento.[Tipo do Movimento], Produto.Nome, Movimento_Nota_Abastecimento.[Valor Total],
       Movimento_Nota_Abastecimento.[Numero da Nota], Movimento_Nota_Abastecimento.[Codigo do Produto2],
       Movimento_Nota_Abastecimento.Empresa, Movimento_Nota_Abastecimento.Quantidade,
       Movimento_Nota_Abastecimento.[Valor Unitario], Movimento_Nota_Abastecimento.[Valor Desconto Unitario]
  FROM Movimento_Nota_Abastecimento, Produto
 WHERE Produto.Codigo = Movimento_Nota_Abastecimento.[Codigo do Produto2]
   AND Movimento_Nota_Abastecimento.[Codigo do Cliente] = ?)");
    kvt::db::Params p{txt_cliente->text().trimmed().toInt()};
    // The member condition is added after the customer's, and its value is pushed second to match
    // the order of the placeholders.
    if (!porCliente_) {
        sql += QStringLiteral("\n   AND Movimento_Nota_Abastecimento.[Codigo do Conveniado] = ?");
        p.push_back(conveniado_);
    }
    // Date must stay the first sort key: the loop takes the period's start from the first row and
    // its end from the last.
    sql += QStringLiteral("\n ORDER BY Movimento_Nota_Abastecimento.[Data do Abastecimento], Movimento_Nota_Abastecimento.Periodo,"
                          " Movimento_Nota_Abastecimento.[Numero da Nota], Movimento_Nota_Abastecimento.[Codigo do Produto2],"
                          " Movimento_Nota_Abastecimento.Empresa");
    const kvt::db::Recordset rs = gConexao->AbreRecordset(sql, p);
    if (rs.failed()) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, QStringLiteral("Erro de Consulta"));
        return false;
    }
    QDate inicial;
    QDate final;
    for (int r = 0; r < rs.count(); ++r) {
        Linha l;
        l.data = rs.at(r, 0).toDate();
        const kvt::Currency valor = rs.at(r, 4).toCurrency();
        l.liquido = valor;
        const kvt::Currency desconto = rs.at(r, 10).toCurrency();
        // By customer, the discount per unit is multiplied by the quantity, rounded to cents and
        // taken off. A note of 200,00 for 40 units at 0,05 off counts as 198,00. The member
        // listing totals the gross value.
        if (porCliente_ && !desconto.isZero()) l.liquido = valor - (desconto * rs.at(r, 8).toCurrency()).round(2);
        // The grid shows the gross value even when the total uses the net one, so the visible
        // column can add up to more than lblTotal.
        l.textos = {DataTexto(l.data),         rs.at(r, 1).toString().trimmed(), rs.at(r, 2).toString().trimmed(),
                    rs.at(r, 3).toString().trimmed(), TotalTexto(valor),          rs.at(r, 5).toString(),
                    rs.at(r, 6).toString(),    rs.at(r, 7).toString()};
        // Set once, by the first row with a valid date, which is the earliest because of the sort.
        if (!inicial.isValid()) inicial = l.data;
        // With the box ticked the end is the date stored when the end date box was last left and
        // accepted; otherwise it moves on with each row and ends at the latest note.
        final = chk_fixar_data_final->isChecked() ? dataFinalFixa_ : l.data;
        linhas_.push_back(std::move(l));
    }
    // A second pass is needed because the end date is settled only after the last row. With notes
    // on 03/05, 10/05 and 20/05 and a fixed end of 10/05, the first two are added.
    for (const Linha& l : linhas_)
        if (inicial.isValid() && final.isValid() && l.data >= inicial && l.data <= final) total_ += l.liquido;
    if (inicial.isValid()) msk_data_inicial->setText(DataTexto(inicial));
    if (final.isValid()) msk_data_final->setText(DataTexto(final));
    const bool achou = total_ > kvt::Currency();
    if (achou) {
        lblTotal->setText(TotalTexto(total_));
    } else {
        // Without a positive total both boxes go to the default date, replacing any period found
        // above, and lblTotal stays blank. The LostFocus handlers read that blank as no result
        // yet.
        msk_data_inicial->setText(DataTexto(gDataDef));
        msk_data_final->setText(DataTexto(gDataDef));
        kvt::ui::MsgBox(semNotas_, kvt::ui::vbExclamation, QStringLiteral("Baixa de Notas de Abastecimento."));
    }
    // Written after the boxes are filled because the text is taken from them. A search without
    // result is recorded too, with an empty amount; a failed query has already returned.
    GravaAuditoria(1, objectName(), 5,
                   QStringLiteral("Cli:") + txt_cliente->text().trimmed() + QStringLiteral(" Ref:") + msk_data_inicial->text() +
                       QStringLiteral(" a ") + msk_data_final->text() + QStringLiteral(" Vlr:") + lblTotal->text());
    return achou;
}

// Moves the notes inside the displayed period from linhas_ to the grid. It reads the period back
// from the date boxes, so BuscaDatas must have run just before.
void consulta_nota_base::CarregaLinhas()
{
    MontaGrid();
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial);
    const QDate final = kvt::shell::DataDoCampo(msk_data_final);
    int linha = 0;
    for (const Linha& l : linhas_) {
        if (l.data < inicial || l.data > final) continue;
        // One row more than the notes placed so far, so a blank line always closes the list: three
        // notes give four rows.
        MSFlexGrid->setRowCount(linha + 2);
        for (int c = 0; c < l.textos.size(); ++c) {
            auto* item = new QTableWidgetItem(l.textos[c]);
            item->setTextAlignment(kColunas[c].alinhamento | Qt::AlignVCenter);
            MSFlexGrid->setItem(linha, c, item);
        }
        ++linha;
    }
    kvt::shell::AjustaGrade(MSFlexGrid);
    MSFlexGrid->setCurrentCell(0, 0);
    // The notes are used up here; a second call without a new BuscaDatas would show an empty grid.
    linhas_.clear();
}

void consulta_nota_base::msk_data_inicial_KeyPress(int& keyAscii)
{
    // 13 is Enter, which works like Tab through the fields. Zeroing the key marks it as handled,
    // and the same pattern serves the other KeyPress handlers.
    if (keyAscii != 13) return;
    keyAscii = 0;
    msk_data_final->setFocus();
}

void consulta_nota_base::msk_data_final_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    chk_fixar_data_final->setFocus();
}

// F6 without Shift, Ctrl or Alt acts as a click on the exit button, so both ways of leaving go
// through the same handler.
void consulta_nota_base::Form_KeyDown(int& keyCode, int shift)
{
    if (shift != 0 || keyCode != kvt::shell::vbKeyF6) return;
    keyCode = 0;
    kvt::shell::clickByKey(cmd_sair);
}

void consulta_nota_base::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

// --- By customer ----------------------------------------------------------------------------------

consulta_nota_cliente::consulta_nota_cliente(QWidget* parent)
    : consulta_nota_base(QStringLiteral("consulta_nota_cliente"), QStringLiteral("Consulta Notas de Abastecimento por Cliente"),
                         parent)
{
    semNotas_ = QStringLiteral("Este cliente não tem notas de abastecimento!");
    // The credit panel gets its own layout and is handed to Monta as the widget below the total;
    // the place between customer and dates stays empty.
    auto* credito = new QWidget(this);
    auto* linha = new QHBoxLayout(credito);
    linha->setContentsMargins(0, 0, 0, 0);
    lblLimiteCredito = painel(credito, "lblLimiteCredito");
    lblSaldoCredito = painel(credito, "lblSaldoCredito");
    lblObservacao = new QLabel(credito);
    lblObservacao->setObjectName(QStringLiteral("lblObservacao"));
    lblObservacao->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    linha->addWidget(new QLabel(QStringLiteral("Valor do Limite de Crédito"), credito));
    linha->addWidget(lblLimiteCredito);
    linha->addWidget(new QLabel(QStringLiteral("Saldo de Crédito"), credito));
    linha->addWidget(lblSaldoCredito);
    linha->addWidget(lblObservacao, 1);
    Monta(nullptr, credito);

    // Wires the events once all controls exist, since the calls take the control pointers.
    // Handlers not defined in this class come from the base.
    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(txt_cliente, [this] { txt_cliente_GotFocus(); })
        .keyPress(txt_cliente, [this](int& k) { txt_cliente_KeyPress(k); })
        .lostFocus(txt_cliente, [this] { txt_cliente_LostFocus(); })
        .keyPress(dtcboCliente, [this](int& k) { dtcboCliente_KeyPress(k); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); })
        .keyPress(msk_data_inicial, [this](int& k) { msk_data_inicial_KeyPress(k); })
        .gotFocus(msk_data_final, [this] { msk_data_final_GotFocus(); })
        .keyPress(msk_data_final, [this](int& k) { msk_data_final_KeyPress(k); })
        .lostFocus(msk_data_final, [this] { msk_data_final_LostFocus(); })
        .keyPress(chk_fixar_data_final, [this](int& k) { chk_fixar_data_final_KeyPress(k); })
        .dblClick(MSFlexGrid, [this] { MSFlexGrid_DblClick(); })
        .keyPress(MSFlexGrid, [this](int& k) { MSFlexGrid_KeyPress(k); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void consulta_nota_cliente::Form_Load()
{
    // Undoes one wait cursor that may have been set before the dialog opened; Qt ignores the call
    // when there is none.
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    CarregaClientes(dtcboCliente);
}

void consulta_nota_cliente::Form_Deactivate() { desativada_ = true; }

// Acts on the first activation and on a return after Form_Deactivate; a repeated activation
// without a deactivation between is ignored. The first one prepares the grid and starts at the
// code box, later ones go to the grid and leave the result in place.
void consulta_nota_cliente::Form_Activate()
{
    if (ativada_ && !desativada_) return;
    desativada_ = false;
    GravaAuditoria(1, objectName(), 1);
    if (!ativada_) {
        ativada_ = true;
        MontaGrid();
        txt_cliente->setFocus();
    } else {
        MSFlexGrid->setFocus();
    }
}

void consulta_nota_cliente::Form_Unload(int& cancel)
{
    (void)cancel;
    GravaAuditoria(1, objectName(), 11);
}

// Returns true, after telling the user, when the code is the one customer the installation closes
// to searches. Access levels up to 2 are exempt, and a setting of 0 means that no customer is
// closed.
bool consulta_nota_cliente::BloqueiaCliente(int codigo)
{
    if (gNivelAcessoUsuario <= 2) return false;
    const int bloqueado = kvt::shell::ClienteDaInstalacao(QStringLiteral("Cliente Consulta Bloqueada"));
    if (bloqueado == 0 || bloqueado != codigo) return false;
    kvt::ui::MsgBox(QStringLiteral("Este cliente está com pesquisa desativada!"), kvt::ui::vbInformation, kAtencao);
    return true;
}

// Entering the code box starts a new search, so the earlier result is wiped. Clearing lblTotal
// matters beyond the display: dtcboCliente_LostFocus searches again only if it is blank or the
// code differs.
void consulta_nota_cliente::txt_cliente_GotFocus()
{
    txt_cliente->clear();
    total_ = kvt::Currency();
    lblTotal->clear();
    MontaGrid();
    LimpaDatas();
    lblLimiteCredito->clear();
    lblSaldoCredito->clear();
    lblObservacao->clear();
}

void consulta_nota_cliente::txt_cliente_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcboCliente->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

// Checks a typed code in order: it exists, it is active, it is not closed to searches. Then it
// selects the customer in the combo box and searches. An empty box or 0 passes in silence, so that
// the customer can be chosen by name instead.
void consulta_nota_cliente::txt_cliente_LostFocus()
{
    const int codigo = txt_cliente->text().trimmed().toInt();
    if (codigo <= 0) return;
    cCliente c;
    auto recusa = [&](const QString& texto) {
        // BloqueiaCliente shows its own message, so it is refused with an empty text to avoid a
        // second box.
        if (!texto.isEmpty()) kvt::ui::MsgBox(texto, kvt::ui::vbInformation, kAtencao);
        dtcboCliente->setCurrentIndex(-1);
        kvt::shell::FocoNoCampoRecusado(txt_cliente);
    };
    if (!c.LocalizarCodigo(codigo)) return recusa(QStringLiteral("Cliente não cadastro."));
    if (c.Inativo) return recusa(QStringLiteral("O cliente ") + c.RazaoSocial.trimmed() + QStringLiteral(" está inativo."));
    if (BloqueiaCliente(codigo)) return recusa(QString());
    EscolheCliente(dtcboCliente, codigo);
    Consulta();
}

void consulta_nota_cliente::dtcboCliente_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    msk_data_inicial->setFocus();
}

// Searches for the customer chosen by name; nothing happens without a selection.
void consulta_nota_cliente::dtcboCliente_LostFocus()
{
    if (dtcboCliente->currentIndex() < 0) return;
    const int codigo = ClienteEscolhido(dtcboCliente);
    // Enter in the code box moves the focus here after the search has run. If code 125 is still
    // selected and its total is shown, leaving the combo box does not repeat the query.
    if (codigo == txt_cliente->text().trimmed().toInt() && lblTotal->text().size() > 0) return;
    // The code goes into the text box first because BuscaDatas and MostraCredito read it from
    // there; a refusal empties it again.
    txt_cliente->setText(QString::number(codigo));
    if (BloqueiaCliente(codigo)) {
        txt_cliente->clear();
        dtcboCliente->setCurrentIndex(-1);
        dtcboCliente->setFocus();
        return;
    }
    Consulta();
}

// The search comes before MostraCredito, which subtracts total_ from the limit. Credit is shown
// without notes too, since overdue bills matter then as well; the focus then goes to the exit
// button, there being no list to browse.
void consulta_nota_cliente::Consulta()
{
    if (BuscaDatas()) {
        CarregaLinhas();
        MostraCredito();
    } else {
        MostraCredito();
        cmd_sair->setFocus();
    }
}

// Shows the limit, what remains of it after the listed total, and one warning. An overdue bill is
// checked last and overrides the credit result.
void consulta_nota_cliente::MostraCredito()
{
    // Starts from zeros and the normal colour, so nothing of the previous customer remains when
    // there is no limit record.
    lblLimiteCredito->setText(QStringLiteral("0,00"));
    lblSaldoCredito->setText(QStringLiteral("0,00"));
    lblSaldoCredito->setStyleSheet(QString());
    QString aviso;
    const int codigo = txt_cliente->text().trimmed().toInt();
    if (codigo <= 0) return lblObservacao->clear();
    cLimiteCreditoCliente limite;
    // Stays 0 without a limit record, and then a bill one day late is already enough for the
    // warning.
    int tolerancia = 0;
    if (limite.LocalizarCodigo(codigo)) {
        tolerancia = limite.DiasTolerancia;
        lblLimiteCredito->setText(TotalTexto(limite.LimiteCredito));
        const kvt::Currency saldo = limite.LimiteCredito - total_;
        lblSaldoCredito->setText(TotalTexto(saldo));
        // A balance of exactly zero counts as used up. A limit of 1.000,00 against notes of
        // 1.200,00 leaves -200,00 in red, and the warning repeats that amount.
        if (saldo > kvt::Currency()) {
            lblSaldoCredito->setStyleSheet(QStringLiteral("color: #0000c0;"));
        } else {
            lblSaldoCredito->setStyleSheet(QStringLiteral("color: #ff0000;"));
            aviso = QStringLiteral("Crédito estourado em ") + lblSaldoCredito->text();
        }
    }
    cDuplicataReceber d;
    if (d.ExisteDuplicataVencida(codigo)) {
        // The due date is read from the record the lookup has just filled.
        const qint64 atraso = d.DataVencimento.daysTo(kvt::clock::today());
        // The tolerance itself is still accepted: with 5 days, a bill 5 days late passes and one 6
        // days late does not.
        if (tolerancia < atraso) {
            // Replaces a credit warning set above, and the balance is shown as zero even if part
            // of the limit is free.
            aviso = QStringLiteral("Duplicata com ") + QString::number(atraso) +
                    QStringLiteral(" dias de Atraso, encaminhar ao Escritório");
            lblSaldoCredito->setText(QStringLiteral("0,00"));
            lblSaldoCredito->setStyleSheet(QStringLiteral("color: #ff0000;"));
        }
    }
    lblObservacao->setText(aviso);
}

// Marks that the user really entered the end date, so that one visit to the box leads to one
// search.
void consulta_nota_cliente::msk_data_final_GotFocus() { dataFinalComFoco_ = true; }

void consulta_nota_cliente::msk_data_final_LostFocus()
{
    if (!dataFinalComFoco_) return;
    // Lowered before validating, because a message box or a move of focus during the check can
    // bring this event again.
    dataFinalComFoco_ = false;
    if (!ValidaCampos()) {
        // A date refused takes the focus back into its box, which is entered again.
        dataFinalComFoco_ = QApplication::focusWidget() == msk_data_final;
        return;
    }
    // Kept before searching because BuscaDatas clears both date boxes; it takes effect there when
    // the box for a fixed end date is ticked.
    dataFinalFixa_ = kvt::shell::DataDoCampo(msk_data_final);
    Consulta();
    MSFlexGrid->setFocus();
}

// Enter repeats the search, so a change of the tick shows at once in the period and the total.
void consulta_nota_cliente::chk_fixar_data_final_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    Consulta();
}

// Moving the focus to the code box also clears the listing, through txt_cliente_GotFocus.
void consulta_nota_cliente::MSFlexGrid_DblClick() { txt_cliente->setFocus(); }

void consulta_nota_cliente::MSFlexGrid_KeyPress(int& keyAscii)
{
    // 32 is the space bar, the keyboard equivalent of the double click.
    if (keyAscii == 32) {
        keyAscii = 0;
        txt_cliente->setFocus();
    } else if (keyAscii == 13) {
        keyAscii = 0;
        kvt::ui::MsgBox(QStringLiteral("Corrigir problema no programa de movimento_nota_abastecimento"));
    }
}

// --- By agreement member --------------------------------------------------------------------------

consulta_nota_conveniado::consulta_nota_conveniado(QWidget* parent)
    : consulta_nota_base(QStringLiteral("consulta_nota_conveniado"),
                         QStringLiteral("Consulta Notas de Abastecimento por Conveniado"), parent)
{
    semNotas_ = QStringLiteral("Este cliente conveniado não tem notas de abastecimento!");
    // Switches the base to the member variant: BuscaDatas then filters by conveniado_ as well and
    // adds up gross values.
    porCliente_ = false;
    auto* membro = new QWidget(this);
    auto* linha = new QHBoxLayout(membro);
    linha->setContentsMargins(0, 0, 0, 0);
    txt_conveniado = kvt::shell::Campo(membro, "txt_conveniado");
    txt_conveniado->setMaximumWidth(90);
    dtcboClienteConveniado = new QComboBox(membro);
    dtcboClienteConveniado->setObjectName(QStringLiteral("dtcboClienteConveniado"));
    auto* rotulo = new QLabel(QStringLiteral("C&onveniado"), membro);
    rotulo->setBuddy(txt_conveniado);
    linha->addWidget(rotulo);
    linha->addWidget(txt_conveniado);
    linha->addWidget(dtcboClienteConveniado, 1);
    // The member row goes between customer and dates; there is no credit panel here.
    Monta(membro, nullptr);

    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(txt_cliente, [this] { txt_cliente_GotFocus(); })
        .keyPress(txt_cliente, [this](int& k) { txt_cliente_KeyPress(k); })
        .lostFocus(txt_cliente, [this] { txt_cliente_LostFocus(); })
        .keyPress(dtcboCliente, [this](int& k) { dtcboCliente_KeyPress(k); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); })
        .gotFocus(txt_conveniado, [this] { txt_conveniado_GotFocus(); })
        .keyPress(txt_conveniado, [this](int& k) { txt_conveniado_KeyPress(k); })
        .lostFocus(txt_conveniado, [this] { txt_conveniado_LostFocus(); })
        .keyPress(dtcboClienteConveniado, [this](int& k) { dtcboClienteConveniado_KeyPress(k); })
        .lostFocus(dtcboClienteConveniado, [this] { dtcboClienteConveniado_LostFocus(); })
        .keyPress(msk_data_inicial, [this](int& k) { msk_data_inicial_KeyPress(k); })
        .keyPress(msk_data_final, [this](int& k) { msk_data_final_KeyPress(k); })
        .lostFocus(msk_data_final, [this] { msk_data_final_LostFocus(); })
        .keyPress(chk_fixar_data_final, [this](int& k) { chk_fixar_data_final_KeyPress(k); })
        .dblClick(MSFlexGrid, [this] { MSFlexGrid_DblClick(); })
        .keyPress(MSFlexGrid, [this](int& k) { MSFlexGrid_KeyPress(k); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void consulta_nota_conveniado::Form_Load()
{
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    CarregaClientes(dtcboCliente, true);
}

void consulta_nota_conveniado::Form_Deactivate() { desativada_ = true; }

void consulta_nota_conveniado::Form_Activate()
{
    // Coming back to the dialog only lowers the flag, so the chosen member and the listing
    // survive. The set-up below runs on an activation with no deactivation before it.
    if (desativada_) {
        desativada_ = false;
        return;
    }
    conveniado_ = 0;
    const int padrao = kvt::shell::ClienteDaInstalacao(QStringLiteral("Cliente Convenio Padrao"));
    // A configured default agreement customer is filled in advance, so the user can start at the
    // member. The code is set before CarregaConveniados, which reads it from the text box.
    if (padrao > 0) {
        txt_cliente->setText(QString::number(padrao));
        EscolheCliente(dtcboCliente, padrao);
        CarregaConveniados();
    }
    MontaGrid();
    txt_conveniado->setFocus();
}

// Forgets the member, the total and the period, but leaves the combo box and the grid as they are.
// With conveniado_ at 0, leaving the end date neither validates nor searches.
void consulta_nota_conveniado::LimpaConveniado()
{
    conveniado_ = 0;
    txt_conveniado->clear();
    total_ = kvt::Currency();
    lblTotal->clear();
    LimpaDatas();
}

// Fills the combo box with the members of the customer in txt_cliente, sorted by name, each
// carrying its code as item data. Call it after that box has changed.
void consulta_nota_conveniado::CarregaConveniados()
{
    dtcboClienteConveniado->clear();
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Codigo do Conveniado], Nome FROM Cliente_Conveniado WHERE [Codigo do Convenio] = ? ORDER BY Nome"),
        {txt_cliente->text().trimmed().toInt()});
    for (int r = 0; r < rs.count(); ++r) dtcboClienteConveniado->addItem(rs.at(r, 1).toString().trimmed(), rs.at(r, 0).toInt());
    // Qt selects the first item added to an empty combo box; without this, leaving it would search
    // for a member nobody chose.
    dtcboClienteConveniado->setCurrentIndex(-1);
}

void consulta_nota_conveniado::txt_cliente_GotFocus() { LimpaConveniado(); }

void consulta_nota_conveniado::txt_cliente_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcboCliente->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void consulta_nota_conveniado::txt_cliente_LostFocus()
{
    const int codigo = txt_cliente->text().trimmed().toInt();
    if (codigo <= 0) return;
    cCliente c;
    if (!c.LocalizarCodigo(codigo)) {
        kvt::ui::MsgBox(QStringLiteral("Cliente não cadastro."), kvt::ui::vbInformation, kAtencao);
        dtcboCliente->setCurrentIndex(-1);
        kvt::shell::FocoNoCampoRecusado(txt_cliente);
        return;
    }
    EscolheCliente(dtcboCliente, codigo);
    CarregaConveniados();
}

void consulta_nota_conveniado::dtcboCliente_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txt_conveniado->setFocus();
}

void consulta_nota_conveniado::dtcboCliente_LostFocus()
{
    const int codigo = ClienteEscolhido(dtcboCliente);
    cCliente c;
    // An unchanged customer returns here, so passing through the combo box does not reload the
    // members and lose the selected one.
    if (codigo <= 0 || !c.LocalizarCodigo(codigo) || codigo == txt_cliente->text().trimmed().toInt()) return;
    txt_cliente->setText(QString::number(codigo));
    CarregaConveniados();
}

void consulta_nota_conveniado::txt_conveniado_GotFocus() { LimpaConveniado(); }

void consulta_nota_conveniado::txt_conveniado_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcboClienteConveniado->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

// Looks the member up under the current customer, as a member code is searched together with the
// customer's. A blank or zero code passes, leaving the choice to the combo box.
void consulta_nota_conveniado::txt_conveniado_LostFocus()
{
    const int membro = txt_conveniado->text().trimmed().toInt();
    if (membro <= 0) return;
    cClienteConveniado c;
    if (!c.LocalizarCodigo(txt_cliente->text().trimmed().toInt(), membro)) {
        kvt::ui::MsgBox(QStringLiteral("Cliente Conveniado não cadastro."), kvt::ui::vbInformation, kAtencao);
        dtcboClienteConveniado->setCurrentIndex(-1);
        kvt::shell::FocoNoCampoRecusado(txt_conveniado);
        return;
    }
    // findData gives -1 for a member missing from the loaded list, and the handler called next
    // then returns without searching.
    dtcboClienteConveniado->setCurrentIndex(dtcboClienteConveniado->findData(membro));
    // Called directly so that typed and picked members share one path to the search.
    dtcboClienteConveniado_LostFocus();
}

void consulta_nota_conveniado::dtcboClienteConveniado_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    msk_data_inicial->setFocus();
}

void consulta_nota_conveniado::dtcboClienteConveniado_LostFocus()
{
    if (dtcboClienteConveniado->currentIndex() < 0) return;
    const int membro = dtcboClienteConveniado->currentData().toInt();
    // Avoids a second query when the focus merely passes through: after member 7 was typed and
    // found, leaving the combo box with 7 selected does nothing. A blank total lets the search run
    // again.
    if (membro == conveniado_ && !lblTotal->text().isEmpty()) return;
    // CarregaGrid takes the member from this text box, so it is filled before the call.
    txt_conveniado->setText(QString::number(membro));
    conveniado_ = membro;
    CarregaGrid();
}

void consulta_nota_conveniado::CarregaGrid()
{
    if (txt_conveniado->text().trimmed().isEmpty()) return;
    conveniado_ = txt_conveniado->text().trimmed().toInt();
    // The result is not tested: CarregaLinhas has to run either way, because it removes the rows
    // of the previous member from the grid.
    BuscaDatas();
    CarregaLinhas();
}

void consulta_nota_conveniado::msk_data_final_LostFocus()
{
    // Without a member there is nothing to search, so the user may leave the date box without
    // being stopped by validation.
    if (conveniado_ <= 0 || !ValidaCampos()) return;
    dataFinalFixa_ = kvt::shell::DataDoCampo(msk_data_final);
    CarregaGrid();
    MSFlexGrid->setFocus();
}

void consulta_nota_conveniado::chk_fixar_data_final_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    // Reloading the members also drops the selection, so a member has to be picked again before
    // the next search starts.
    CarregaConveniados();
    dtcboClienteConveniado->setFocus();
}

// Focusing the member box clears member, total and dates through its GotFocus; the customer stays
// for the next member.
void consulta_nota_conveniado::MSFlexGrid_DblClick() { txt_conveniado->setFocus(); }

void consulta_nota_conveniado::MSFlexGrid_KeyPress(int& keyAscii)
{
    // Enter and space both lead back to the member box, as the double click does.
    if (keyAscii != 13 && keyAscii != 32) return;
    keyAscii = 0;
    txt_conveniado->setFocus();
}

}  // namespace kvt::receivables
