/*
 * Runs the payroll entry screen, where a line is one earning or deduction of an employee in a
 * month. chaves_ is the key of the current line: the search methods set it, MostraRegistro loads
 * the line from it, and moves and deletes work relative to it. motor_ supplies the item catalogue
 * and the calculations, and needs the month and employee set before it calculates. During entry
 * the lost-focus handlers check each field and fill in computed amounts. mostrado_ keeps the line
 * as shown, for comparison with the stored one before a change or a single delete.
 */
#include "staff/movimento_folha.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "records/cEmpresa.h"
#include "records/cMovimentoFolha.h"
#include "shell/event_wiring.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/consulta_movimento_folha.h"
#include "staff/folha_campos.h"
#include "staff/recibo_folha.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::staff {

using kvt::Currency;
using kvt::shell::EventWiring;
using kvt::shell::Verificacao;

namespace {

// The two orders must name the same columns, each reversed in the second. With LIMIT 1, the
// ascending one gives the nearest following line and the descending one the nearest preceding
// line.
const QString kChave = QStringLiteral("[Mes Ano], [Codigo do Funcionario], [Codigo do Movimento]");
const QString kChaveDesc =
    QStringLiteral("[Mes Ano] DESC, [Codigo do Funcionario] DESC, [Codigo do Movimento] DESC");

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = Controle<QPushButton>(pai, nome);
    b->setText(texto);
    // In a dialog, an auto-default button can answer Enter pressed in another field. Here Enter
    // moves between fields, so that is switched off.
    b->setAutoDefault(false);
    return b;
}

QString valorTela(Currency v) { return Format(v, QStringLiteral("###,##0.00")); }

// Turns a typed point into the decimal comma, so that either key can be used in the amount fields.
void pontoVirgula(int& keyAscii)
{
    if (keyAscii == '.') keyAscii = ',';
}

// Tells whether the key was Enter and, if so, consumes it by setting it to 0. Other keys pass
// unchanged.
bool enter(int& keyAscii)
{
    if (keyAscii != kvt::shell::vbKeyReturn) return false;
    keyAscii = 0;
    return true;
}

}  // namespace

movimento_folha::movimento_folha(QWidget* parent) : TelaCadastro(QStringLiteral("movimento_folha"), parent)
{
    setWindowTitle(QStringLiteral("Movimento da Folha de Pagamento"));
    frmDados = Controle<QGroupBox>(this, "frmDados");
    msk_data = CampoMes(frmDados, "msk_data");
    txt_funcionario = Controle<QLineEdit>(frmDados, "txt_funcionario");
    dbcbo_funcionario = Controle<QComboBox>(frmDados, "dbcbo_funcionario");
    txt_provento_desconto = Controle<QLineEdit>(frmDados, "txt_provento_desconto");
    dbcbo_provento_desconto = Controle<QComboBox>(frmDados, "dbcbo_provento_desconto");
    txt_quantidade = Controle<QLineEdit>(frmDados, "txt_quantidade");
    txt_valor = Controle<QLineEdit>(frmDados, "txt_valor");
    cmd_processamento = botao(frmDados, "cmd_processamento", QStringLiteral("&Processamento"));
    cmd_imprimir = botao(this, "cmd_imprimir", QStringLiteral("&Imprimir"));
    txt_quantidade->setAlignment(Qt::AlignRight);
    txt_valor->setAlignment(Qt::AlignRight);

    auto* g = new QGridLayout(frmDados);
    const std::pair<const char*, QWidget*> rotulos[] = {{"&Mês/Ano", msk_data},
                                                        {"&Funcionário", txt_funcionario},
                                                        {"Provento/&Desconto", txt_provento_desconto},
                                                        {"&Quantidade", txt_quantidade},
                                                        {"&Valor", txt_valor}};
    int linha = 0;
    // One row per field, label in column 0 and field in column 1; the row number advances only
    // after both are placed. The buddy link makes the label's & shortcut move the focus to its
    // field.
    for (const auto& [texto, w] : rotulos) {
        auto* l = new QLabel(QString::fromUtf8(texto), frmDados);
        l->setBuddy(w);
        g->addWidget(l, linha, 0);
        g->addWidget(w, linha++, 1);
    }
    // Column 2 is filled by hand: rows 1 and 2 put each list beside its code field, so a new entry
    // in rotulos above them would shift the match.
    g->addWidget(dbcbo_funcionario, 1, 2);
    g->addWidget(dbcbo_provento_desconto, 2, 2);
    g->addWidget(cmd_processamento, 4, 2, Qt::AlignRight);
    g->setColumnStretch(2, 1);

    tab_movimento = Controle<QTabWidget>(this, "tab_movimento");
    auto* pagina = new QWidget(tab_movimento);
    grid_provento_desconto = Controle<QTableWidget>(pagina, "grid_provento_desconto");
    grid_provento_desconto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_provento_desconto->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_provento_desconto->verticalHeader()->hide();
    kvt::shell::PreparaGrade(grid_provento_desconto);
    auto* rotuloLiquido = new QLabel(QStringLiteral("Total Líquido a Receber"), pagina);
    lbl_liquido = Controle<QLabel>(pagina, "lbl_liquido");
    lbl_liquido->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_liquido->setStyleSheet(QStringLiteral("color: blue"));
    auto* vp = new QVBoxLayout(pagina);
    vp->addWidget(grid_provento_desconto, 1);
    auto* hl = new QHBoxLayout;
    hl->addStretch();
    hl->addWidget(rotuloLiquido);
    hl->addWidget(lbl_liquido);
    vp->addLayout(hl);
    tab_movimento->addTab(pagina, QStringLiteral("Proventos/Descontos"));

    areaCampos()->addWidget(frmDados);
    areaCampos()->addWidget(tab_movimento, 1);
    auto* imprime = new QHBoxLayout;
    imprime->addStretch();
    imprime->addWidget(cmd_imprimir);
    areaCampos()->addLayout(imprime);
    resize(760, 560);

    // Reuses the wiring already attached to this window, if there is one, and creates it
    // otherwise.
    auto* w = EventWiring::of(this) ? EventWiring::of(this) : new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .lostFocus(msk_data, [this] { msk_data_LostFocus(); })
        .gotFocus(txt_funcionario, [this] { txt_funcionario_GotFocus(); })
        .keyPress(txt_funcionario, [this](int& k) { txt_funcionario_KeyPress(k); })
        .lostFocus(txt_funcionario, [this] { txt_funcionario_LostFocus(); })
        .keyDown(dbcbo_funcionario, [this](int& k, int s) { dbcbo_funcionario_KeyDown(k, s); })
        .lostFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_LostFocus(); })
        .gotFocus(txt_provento_desconto, [this] { txt_provento_desconto_GotFocus(); })
        .keyPress(txt_provento_desconto, [this](int& k) { txt_provento_desconto_KeyPress(k); })
        .lostFocus(txt_provento_desconto, [this] { txt_provento_desconto_LostFocus(); })
        .keyPress(dbcbo_provento_desconto, [this](int& k) { dbcbo_provento_desconto_KeyPress(k); })
        .lostFocus(dbcbo_provento_desconto, [this] { dbcbo_provento_desconto_LostFocus(); })
        .gotFocus(txt_quantidade, [this] { txt_quantidade_GotFocus(); })
        .keyPress(txt_quantidade, [this](int& k) { txt_quantidade_KeyPress(k); })
        .lostFocus(txt_quantidade, [this] { txt_quantidade_LostFocus(); })
        .gotFocus(txt_valor, [this] { txt_valor_GotFocus(); })
        .keyPress(txt_valor, [this](int& k) { txt_valor_KeyPress(k); })
        .lostFocus(txt_valor, [this] { txt_valor_LostFocus(); })
        .dblClick(grid_provento_desconto, [this] { grid_provento_desconto_DblClick(); })
        .keyPress(grid_provento_desconto, [this](int& k) { grid_provento_desconto_KeyPress(k); })
        .click(cmd_processamento, [this] { cmd_processamento_Click(); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); });
    // The screen writes no audit rows.
    setGravaAuditoria(false);
    CentralizaForm(this);
}

// Defaulted here, where MotorFolha is a complete type, so that the smart pointer motor_ can delete
// it.
movimento_folha::~movimento_folha() = default;

// Reload ----------------------------------------------------------------------------------------

void movimento_folha::Form_Activate()
{
    // Runs on every activation of the window, but the work below the company test happens only
    // when gEmpresa differs from the company whose lists are loaded.
    if (!ativada_) {
        // The first load has shown the company's last line by itself; from now on the moves
        // tell where they stop.
        ativada_ = true;
        silencioso_ = false;
        if (cmd_novo->isEnabled()) cmd_novo->setFocus();
    }
    if (empresaCarga_ == gEmpresa) return;
    // A negative empresaCarga_ means that no lists have been loaded yet, so loading them is
    // enough. If company 1 was loaded and gEmpresa is now 2, the screen must also move to a line
    // of company 2.
    const bool primeira = empresaCarga_ < 0;
    empresaCarga_ = gEmpresa;
    CarregaListas();
    // The month and employee kept for the next entry belonged to the company before, so they are
    // not carried over.
    manter_ = false;
    if (primeira) return;
    Recarrega();
}

// Shows the last line of the current company, or empty fields if it has none. The search is
// silent, because the user did not ask for a move.
void movimento_folha::Recarrega()
{
    silencioso_ = true;
    const bool achou = LocalizaRegistro(Movimento::Ultimo);
    silencioso_ = false;
    if (!achou) LimpaCampos();
    registroCarregado(achou);
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
}

void movimento_folha::CarregaListas()
{
    // The engine is bound to one company, so a new one replaces the old. Its month and employee
    // start afresh and must be set again before any calculation.
    motor_ = std::make_unique<MotorFolha>(*gConexao, gEmpresa);
    motor_->RecarregaCatalogo();
    CarregaListaFuncionarios(dbcbo_funcionario, gEmpresa);
    dbcbo_provento_desconto->clear();
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Tabela_Provento_Desconto ORDER BY Nome"));
    // The item code travels as the entry's data; itemDaLista and the findData calls rely on it,
    // not on the position in the list.
    for (int i = 0; i < rs.count(); ++i) dbcbo_provento_desconto->addItem(rs.at(i, 1).toString(), rs.at(i, 0).toInt());
    // Adding to an empty list selects its first entry, so the selection is removed again.
    dbcbo_provento_desconto->setCurrentIndex(-1);
}

// Finding and showing a line --------------------------------------------------------------------

bool movimento_folha::CarregaLinha(const QString& condicao, const kvt::db::Params& params, const QString& ordem)
{
    // The company goes first because its placeholder comes first in the SQL; the caller's values
    // follow in the order of their own placeholders.
    kvt::db::Params p{gEmpresa};
    p.insert(p.end(), params.begin(), params.end());
    // The parentheses around the condition matter: the moves pass conditions joined by OR, and
    // without them the company test would bind only to the first part.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Mes Ano], [Codigo do Funcionario], [Codigo do Movimento] FROM Movimento_Folha"
                       " WHERE Empresa = ?") +
            (condicao.isEmpty() ? QString() : QStringLiteral(" AND (") + condicao + u')') + QStringLiteral(" ORDER BY ") +
            ordem + QStringLiteral(" LIMIT 1"),
        p);
    if (rs.count() == 0) return false;
    // Set only when a line was found, so a failed search leaves the current position unchanged.
    // Only the key is read here; MostraRegistro loads the rest.
    chaves_ = {rs.at(0, 0).toString(), rs.at(0, 1).toInt(), rs.at(0, 2).toInt()};
    return true;
}

bool movimento_folha::BuscaRegistro(const QString& mesAno, int funcionario, int codigo)
{
    return CarregaLinha(QStringLiteral("[Mes Ano] = ? AND [Codigo do Funcionario] = ? AND [Codigo do Movimento] = ?"),
                        {mesAno, funcionario, codigo}, kChave);
}

// Moves chaves_ and reports whether it found a line, without showing it. Callers go on to
// registroCarregado or return the result.
bool movimento_folha::LocalizaRegistro(Movimento movimento)
{
    // Counts the lines of all companies. A wholly empty table ends here without a message; a table
    // that has lines, but none of this company, reaches the messages below.
    const bool temLinhas = gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Folha")).toInt() > 0;
    if (!temLinhas) return false;
    // With silencioso_ set, neither the message nor the change of focus happens.
    const auto avisa = [this](const QString& texto, const QString& titulo, int icone, QWidget* foco) {
        if (silencioso_) return;
        kvt::ui::MsgBox(texto, icone, titulo);
        kvt::shell::FocoNoCampoRecusado(foco);
    };
    // One value per placeholder of the two conditions below, in order: month; month and employee;
    // month, employee and item. Both directions share this list, so their placeholders must keep
    // the same order.
    const kvt::db::Params atual{chaves_.mesAno, chaves_.mesAno, chaves_.funcionario, chaves_.mesAno,
                                chaves_.funcionario, chaves_.codigo};
    switch (movimento) {
    case Movimento::Primeiro:
        if (CarregaLinha(QStringLiteral("[Mes Ano] > '190001'"), {}, kChave)) {
            cmd_proximo->setFocus();
            return true;
        }
        avisa(QStringLiteral("Não há registro nesta empresa."), QStringLiteral("Erro de Verificação!"), kvt::ui::vbInformation,
              cmd_novo);
        return false;
    case Movimento::Ultimo:
        if (CarregaLinha(QStringLiteral("[Mes Ano] < '250013'"), {}, kChaveDesc)) {
            // A silent search leaves the focus where it is.
            if (!silencioso_) cmd_anterior->setFocus();
            return true;
        }
        avisa(QStringLiteral("Não há registro nesta empresa."), QStringLiteral("Erro de Verificação!"), kvt::ui::vbInformation,
              cmd_novo);
        return false;
    case Movimento::Anterior:
        // Compares the three key columns as one. From month 202403, employee 12, item 5, it
        // accepts item 4 of the same employee, any item of employee 11 in that month, and any line
        // of 202402. The descending order then picks the nearest, item 4 if it exists.
        if (CarregaLinha(QStringLiteral("[Mes Ano] < ? OR ([Mes Ano] = ? AND [Codigo do Funcionario] < ?) OR ([Mes Ano] = ?"
                                        " AND [Codigo do Funcionario] = ? AND [Codigo do Movimento] < ?)"),
                         atual, kChaveDesc))
            return true;
        avisa(QStringLiteral("Início de Arquivo."), QStringLiteral("Atenção!"), kvt::ui::vbExclamation, cmd_proximo);
        return false;
    case Movimento::Proximo:
        // The same comparison in the other direction, with the ascending order, so the first match
        // is the nearest line after the current one.
        if (CarregaLinha(QStringLiteral("[Mes Ano] > ? OR ([Mes Ano] = ? AND [Codigo do Funcionario] > ?) OR ([Mes Ano] = ?"
                                        " AND [Codigo do Funcionario] = ? AND [Codigo do Movimento] > ?)"),
                         atual, kChave))
            return true;
        avisa(QStringLiteral("Fim de Arquivo."), QStringLiteral("Atenção!"), kvt::ui::vbExclamation, cmd_anterior);
        return false;
    }
    return false;
}

// Loads the line named by chaves_ and fills the fields, the engine's context and the grid. If the
// line is no longer stored, it returns at once and the screen stays unchanged.
void movimento_folha::MostraRegistro()
{
    cMovimentoFolha l;
    if (!l.LocalizarCodigo(gEmpresa, chaves_.mesAno, chaves_.funcionario, chaves_.codigo)) return;
    // Kept as shown, so that GravaRegistro and ExcluiRegistro can compare it with what is stored
    // by then.
    mostrado_ = l;
    // The first load shows the last line before the first activation has read the lists.
    if (!motor_) {
        // Marks the lists as loaded for this company, so the first Form_Activate finds nothing to
        // load and keeps this engine.
        empresaCarga_ = gEmpresa;
        CarregaListas();
    }
    // Remembered as the month to offer when the next new line is started.
    mesTela_ = l.MesAno;
    motor_->DefineMes(l.MesAno);
    motor_->DefineFuncionario(l.CodigoFuncionario);
    msk_data->setText(TelaDoMesAno(l.MesAno));
    txt_funcionario->setText(QString::number(l.CodigoFuncionario));
    dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(l.CodigoFuncionario));
    txt_provento_desconto->setText(QString::number(l.CodigoMovimento));
    dbcbo_provento_desconto->setCurrentIndex(dbcbo_provento_desconto->findData(l.CodigoMovimento));
    txt_quantidade->setText(valorTela(l.Quantidade));
    txt_valor->setText(valorTela(l.Valor));
    // Must follow the filling of msk_data, because MontaGrade takes the month from that field and
    // the employee from chaves_.
    MontaGrade();
    frmDados->setEnabled(false);
}

// Lists all lines of the employee in the month, adds a totals row and writes the net amount to
// lbl_liquido.
void movimento_folha::MontaGrade()
{
    grid_provento_desconto->clear();
    lbl_liquido->clear();
    grid_provento_desconto->setColumnCount(4);
    grid_provento_desconto->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Provento/Desconto"), QStringLiteral("Valor Provento"),
         QStringLiteral("Valor Desconto")});
    const int larguras[] = {900, 4100, 1080, 1080};
    // Integer division plus 10: 900 becomes 70, 4100 becomes 283 and 1080 becomes 82 pixels.
    for (int c = 0; c < 4; ++c) grid_provento_desconto->setColumnWidth(c, larguras[c] / 15 + 10);
    const QString mes = MesDoCampo(msk_data);
    cMovimentoFolha leitor;
    const auto linhas = leitor.BuscaMovimentoFuncionario(gEmpresa, mes, chaves_.funcionario);
    // One row more than there are lines, for the totals.
    grid_provento_desconto->setRowCount(int(linhas.size()) + 1);
    Currency proventos, descontos;
    const auto celula = [this](int r, int c, const QString& texto, Qt::Alignment a) {
        auto* i = new QTableWidgetItem(texto);
        i->setTextAlignment(a);
        i->setForeground(Qt::blue);
        grid_provento_desconto->setItem(r, c, i);
    };
    // Zero shows as a blank cell. The two trailing spaces keep the figure off the right edge.
    const auto valor = [](Currency v) { return v.isZero() ? QString() : valorTela(v) + QStringLiteral("  "); };
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter, esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    int r = 0;
    for (const cMovimentoFolha& l : linhas) {
        const cTabelaProventoDesconto* item = motor_->ItemCatalogo(l.CodigoMovimento);
        // Item 7 is shown as "007". grid_provento_desconto_DblClick turns the text back into a
        // number, so this column must hold nothing but the code.
        celula(r, 0, Format(l.CodigoMovimento, QStringLiteral("#000")), Qt::AlignCenter);
        celula(r, 1, item ? item->Nome : QStringLiteral("** Nao Cadastrado **"), esquerda);
        // An item missing from the catalogue can't be told as earning or deduction, so it shows no
        // amount and enters neither total.
        if (item) {
            (item->Provento() ? proventos : descontos) += l.Valor;
            celula(r, item->Provento() ? 2 : 3, valor(l.Valor), direita);
        }
        ++r;
    }
    // r now points to the extra row. Column 0 gets no cell here, and that is how a double click
    // recognises the totals.
    celula(r, 1, QStringLiteral("Total dos Proventos/Descontos"), esquerda);
    celula(r, 2, valor(proventos), direita);
    celula(r, 3, valor(descontos), direita);
    grid_provento_desconto->setCurrentCell(r, 0);
    grid_provento_desconto->selectRow(r);
    grid_provento_desconto->scrollToItem(grid_provento_desconto->item(r, 1));
    // Earnings less deductions: 1500 of earnings and 165 of deductions show 1335.
    lbl_liquido->setText(valorTela(proventos - descontos) + QStringLiteral("  "));
    kvt::shell::AjustaGrade(grid_provento_desconto);
}

void movimento_folha::grid_provento_desconto_DblClick()
{
    // During entry chaves_ must go on naming the line being edited, so the grid can't load another
    // one.
    if (estado() != Estado::Navegando) return;
    const int r = grid_provento_desconto->currentRow();
    const QTableWidgetItem* codigo = r >= 0 ? grid_provento_desconto->item(r, 0) : nullptr;
    if (!codigo || codigo->text().isEmpty()) return;   // the totals row
    if (BuscaRegistro(chaves_.mesAno, chaves_.funcionario, codigo->text().toInt())) {
        registroCarregado(true);
        cmd_alterar->setFocus();
    }
}

void movimento_folha::grid_provento_desconto_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) grid_provento_desconto_DblClick();
}

// Entry ------------------------------------------------------------------------------------------

void movimento_folha::LimpaCampos()
{
    // After a new line has been saved, manter_ keeps the month and employee, so that only the item
    // and its amounts have to be entered for the next one.
    if (!manter_) {
        msk_data->clear();
        txt_funcionario->clear();
        dbcbo_funcionario->setCurrentIndex(-1);
    }
    txt_provento_desconto->clear();
    dbcbo_provento_desconto->setCurrentIndex(-1);
    txt_quantidade->clear();
    txt_valor->clear();
    lbl_liquido->clear();
}

// Switches between browsing and entry: the fields and the OK and Cancel buttons belong to entry,
// the move buttons, search and print to browsing.
void movimento_folha::HabilitaCampos(bool habilita, bool novo)
{
    frmDados->setEnabled(habilita);
    for (QPushButton* b : {cmd_pesquisa, cmd_imprimir}) b->setEnabled(!habilita);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) b->setVisible(!habilita);
    cmd_ok->setVisible(habilita);
    cmd_cancelar->setVisible(habilita);
    if (!habilita) return;
    if (novo) {
        // Offers the month last shown or accepted, or the month of gDataDef when there is none
        // yet.
        msk_data->setText(!mesTela_.isEmpty() ? TelaDoMesAno(mesTela_) : gDataDef.toString(QStringLiteral("MM/yyyy")));
        if (manter_) txt_provento_desconto->setFocus();
        else msk_data->setFocus();
    } else {
        // A change starts on the value, past the key fields, which remain open to editing.
        txt_valor->setFocus();
    }
}

void movimento_folha::msk_data_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) txt_funcionario->setFocus();
}

// Dereferences motor_, so the lists must have been loaded by then; Form_Activate or the first
// MostraRegistro sees to that.
void movimento_folha::msk_data_LostFocus() { AceitaMesDaFolha(*motor_, msk_data, mesTela_); }

void movimento_folha::txt_funcionario_GotFocus()
{
    // A new line starts with an empty employee code, unless the employee is being kept from the
    // line just saved.
    if (estado() == Estado::Incluindo && !manter_) txt_funcionario->clear();
}

void movimento_folha::txt_funcionario_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) dbcbo_funcionario->setFocus();
}

bool movimento_folha::VerificaFuncionario()
{
    return AceitaFuncionario(txt_funcionario->text().trimmed().toInt(), txt_funcionario, dbcbo_funcionario,
                             txt_provento_desconto);
}

void movimento_folha::txt_funcionario_LostFocus()
{
    // An empty or zero code is not checked, which lets the user go on and pick the employee from
    // the list instead.
    if (txt_funcionario->text().trimmed().toInt() > 0) VerificaFuncionario();
}

void movimento_folha::dbcbo_funcionario_KeyDown(int& keyCode, int)
{
    if (keyCode == kvt::shell::vbKeyReturn) {
        keyCode = 0;
        txt_provento_desconto->setFocus();
    }
}

void movimento_folha::dbcbo_funcionario_LostFocus()
{
    // With no employee chosen the focus goes to the processing button, which then works on all
    // employees.
    if (dbcbo_funcionario->currentIndex() < 0 || estado() == Estado::Navegando) {
        cmd_processamento->setFocus();
        return;
    }
    // The choice in the list wins over whatever code was typed, and is then checked like a typed
    // one.
    txt_funcionario->setText(QString::number(dbcbo_funcionario->currentData().toInt()));
    VerificaFuncionario();
}

void movimento_folha::txt_provento_desconto_GotFocus()
{
    if (estado() == Estado::Incluindo) txt_provento_desconto->clear();
}

void movimento_folha::txt_provento_desconto_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) dbcbo_provento_desconto->setFocus();
}

// Looks the typed code up in the engine's catalogue. A known item is selected in the list and the
// focus moves to the quantity; an unknown one is refused and the focus returns to the code.
bool movimento_folha::VerificaItem()
{
    const int codigo = txt_provento_desconto->text().trimmed().toInt();
    if (!motor_->ItemCatalogo(codigo)) {
        kvt::ui::MsgBox(QStringLiteral("Provento/Desconto não cadastrado."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txt_provento_desconto->setFocus();
        return false;
    }
    dbcbo_provento_desconto->setCurrentIndex(dbcbo_provento_desconto->findData(codigo));
    txt_quantidade->setFocus();
    return true;
}

void movimento_folha::txt_provento_desconto_LostFocus()
{
    if (txt_provento_desconto->text().trimmed().toInt() > 0) VerificaItem();
}

void movimento_folha::dbcbo_provento_desconto_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) txt_quantidade->setFocus();
}

// Hands the month and employee on screen to the engine. Either may have changed since the last
// calculation, so this comes before each use of the engine for amounts.
void movimento_folha::PreparaContexto()
{
    motor_->DefineMes(MesAnoDaTela(msk_data->text()));
    motor_->DefineFuncionario(funcionarioDaLista());
}

void movimento_folha::dbcbo_provento_desconto_LostFocus()
{
    // Nothing is computed without a selected item or while browsing, so a stored line on show
    // keeps its amounts.
    if (dbcbo_provento_desconto->currentIndex() < 0 || estado() == Estado::Navegando) {
        cmd_processamento->setFocus();
        return;
    }
    txt_provento_desconto->setText(QString::number(itemDaLista()));
    if (!VerificaItem()) return;
    // Must precede the steps below: the table, the proposed quantity and the value all depend on
    // the engine's month and employee.
    PreparaContexto();
    const int codigo = itemDaLista();
    // The INSS item is computed from the brackets of the month's table, so these are checked
    // first. If the check returns a text, it is shown and both amounts become zero, which
    // VerificaCampos later refuses.
    if (codigo == CodINSS && motor_->temTabela()) {
        const QString faixas = VerificaFaixasINSS(motor_->tabela());
        if (!faixas.isEmpty()) {
            kvt::ui::MsgBox(faixas, kvt::ui::vbInformation, QStringLiteral("Erro de Consistência!"));
            txt_quantidade->setText(valorTela(Currency()));
            txt_valor->setText(valorTela(Currency()));
            return;
        }
    }
    // The proposed quantity must be in its box before RecalculaValor runs, because that method
    // reads it from there.
    txt_quantidade->setText(valorTela(motor_->PreparaQuantidade(codigo)));
    for (const QString& aviso : motor_->tomaAvisos()) kvt::ui::MsgBox(aviso, kvt::ui::vbOKOnly, QString());
    RecalculaValor();
}

// Computes the value from the item and the quantity on screen and overwrites what the value box
// held. It sets the context itself, since it is also called when the quantity loses the focus.
void movimento_folha::RecalculaValor()
{
    PreparaContexto();
    const auto lida = kvt::shell::ValorDaCaixa(txt_quantidade);
    // An amount that can't be read leaves the value box untouched.
    if (!lida) return;
    const Currency q = *lida;
    txt_quantidade->setText(valorTela(q));
    const Currency v = motor_->CalculaProventoDesconto(itemDaLista(), q);
    txt_valor->setText(valorTela(v));
    // A positive result needs no typing, so the focus goes to OK; otherwise it is not moved and
    // the value can be entered by hand.
    if (v > Currency()) cmd_ok->setFocus();
}

void movimento_folha::txt_quantidade_GotFocus() { txt_quantidade->selectAll(); }

void movimento_folha::txt_quantidade_KeyPress(int& keyAscii)
{
    pontoVirgula(keyAscii);
    if (enter(keyAscii)) txt_valor->setFocus();
}

void movimento_folha::txt_quantidade_LostFocus()
{
    if (estado() == Estado::Navegando) return;
    // A quantity refused by the check must not reach the calculation.
    if (!kvt::shell::ConfereCaixaValor(txt_quantidade, QStringLiteral("###,##0.00"), QStringLiteral("Informe a quantidade.")))
        return;
    RecalculaValor();
}

void movimento_folha::txt_valor_GotFocus() { txt_valor->selectAll(); }

void movimento_folha::txt_valor_KeyPress(int& keyAscii)
{
    pontoVirgula(keyAscii);
    if (enter(keyAscii)) cmd_ok->setFocus();
}

void movimento_folha::txt_valor_LostFocus()
{
    if (estado() == Estado::Navegando) return;
    kvt::shell::ConfereCaixaValor(txt_valor, QStringLiteral("###,##0.00"), QStringLiteral("Informe o valor."));
}

// Returns 0 when no employee is selected. VerificaCampos refuses that 0, while
// cmd_processamento_Click takes it to mean all employees.
int movimento_folha::funcionarioDaLista() const
{
    return dbcbo_funcionario->currentIndex() < 0 ? 0 : dbcbo_funcionario->currentData().toInt();
}

int movimento_folha::itemDaLista() const
{
    return dbcbo_provento_desconto->currentIndex() < 0 ? 0 : dbcbo_provento_desconto->currentData().toInt();
}

Verificacao movimento_folha::VerificaCampos()
{
    const QString texto = msk_data->text();
    // The field reads as month, separator, year: "03/2024" gives 3 from the first two characters
    // and 2024 from the four that start at position 3.
    const int mes = texto.left(2).toInt();
    const int ano = texto.mid(3, 4).toInt();
    // Months 13 and 14 are accepted besides the twelve of the calendar, so this number must not be
    // treated as a calendar month.
    if (mes < 1 || mes > 14) return {QStringLiteral("Informe o mês entre 01 a 14."), QStringLiteral("Atenção!"), msk_data};
    if (ano < 1998 || ano > 2500) return {QStringLiteral("Informe o ano entre 1998 a 2500."), QStringLiteral("Atenção!"), msk_data};
    if (funcionarioDaLista() == 0) return {QStringLiteral("Selecione o funcionário."), QStringLiteral("Atenção!"), dbcbo_funcionario};
    if (itemDaLista() == 0)
        return {QStringLiteral("Selecione um provento/desconto."), QStringLiteral("Atenção!"), dbcbo_provento_desconto};
    // A box that is empty or can't be read counts as zero and is refused in the same way.
    if (kvt::shell::ValorDaCaixa(txt_quantidade).value_or(Currency()) <= Currency())
        return {QStringLiteral("Informe a quantidade."), QStringLiteral("Atenção!"), txt_quantidade};
    if (kvt::shell::ValorDaCaixa(txt_valor).value_or(Currency()) <= Currency())
        return {QStringLiteral("Informe o valor."), QStringLiteral("Atenção!"), txt_valor};
    // A line of the same month, employee and item is the table's key: told before saving.
    const QString mesAno = MesAnoDaTela(texto);
    // A change that keeps its key would find its own line and be refused as a duplicate, so the
    // search is skipped in that case. If the item changes from 5 to 6, the key differs and the
    // search runs.
    const bool mesmaChave = estado() == Estado::Alterando && mesAno == chaves_.mesAno &&
                            funcionarioDaLista() == chaves_.funcionario && itemDaLista() == chaves_.codigo;
    cMovimentoFolha existente;
    if (!mesmaChave && existente.LocalizarCodigo(gEmpresa, mesAno, funcionarioDaLista(), itemDaLista()))
        return {QStringLiteral("Movimento da Folha já Cadastrado!"), QStringLiteral("Erro na Tabela: MOVIMENTO_FOLHA"),
                txt_provento_desconto};
    return Verificacao::ok();
}

bool movimento_folha::GravaRegistro(bool novo)
{
    // A change starts from the line as stored: one changed or deleted at another workstation (or
    // by a payroll run) since it was shown is refused.
    cMovimentoFolha gravado;
    if (!novo && !ConfereGravado(gravado, mostrado_)) return false;
    cMovimentoFolha l;
    l.Empresa = gEmpresa;
    l.MesAno = MesAnoDaTela(msk_data->text());
    l.CodigoFuncionario = funcionarioDaLista();
    l.CodigoMovimento = itemDaLista();
    l.Quantidade = kvt::shell::ValorDaCaixa(txt_quantidade).value_or(Currency());
    l.Valor = kvt::shell::ValorDaCaixa(txt_valor).value_or(Currency());
    l.Status = cMovimentoFolha::StatusDigitado();
    // On a change, the typed values are applied to the line as stored, with mostrado_ as the
    // starting point, and that result is what gets written.
    if (!novo) {
        gravado.AplicaEdicoes(mostrado_, l);
        l = gravado;
    }
    // The update is addressed by the key in chaves_, so the month, employee or item may differ in
    // the new content.
    const bool feito = novo ? l.Incluir() : l.Alterar(gEmpresa, chaves_.mesAno, chaves_.funcionario, chaves_.codigo);
    if (!feito) return false;
    // From now on LimpaCampos leaves the month and employee in place for the next line.
    if (novo) manter_ = true;
    chaves_ = {l.MesAno, l.CodigoFuncionario, l.CodigoMovimento};
    return true;
}

// Asks which kind of delete is wanted. Yes takes all lines in the grid without a second question;
// No leads to a confirmation for the current line alone. The answer stays in excluiGrade_ for
// ExcluiRegistro and LocalizaDepoisDeExcluir, and No is the default button in both questions.
bool movimento_folha::ConfirmaExclusao()
{
    excluiGrade_ = false;
    if (MesDoCampo(msk_data).isEmpty()) return false;
    if (kvt::ui::MsgBox(QStringLiteral("Sim - Desejo excluir os proventos/descontos que estão no grid.\n"
                                       "Não - Desejo excluir somente o registro provento/desconto."),
                        kvt::ui::vbYesNo + kvt::ui::vbDefaultButton2, QStringLiteral("Tipo de Exclusão")) == kvt::ui::vbYes) {
        excluiGrade_ = true;
        return true;
    }
    return kvt::ui::MsgBox(QStringLiteral("Deseja realmente excluir este registro?"),
                           kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                           QStringLiteral("Exclusão de Registro!")) == kvt::ui::vbYes;
}

bool movimento_folha::ExcluiRegistro()
{
    // Removes all lines of the employee in that month with one statement. It counts as done only
    // if at least one line was deleted.
    if (excluiGrade_)
        return gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Folha WHERE Empresa = ? AND [Mes Ano] = ?"
                                                   " AND [Codigo do Funcionario] = ?"),
                                    {gEmpresa, chaves_.mesAno, chaves_.funcionario}) > 0;
    cMovimentoFolha gravado;
    // A single line is deleted only if the stored one still passes the comparison with the one
    // shown.
    return ConfereGravado(gravado, mostrado_) && gravado.Excluir(gEmpresa, chaves_.mesAno, chaves_.funcionario, chaves_.codigo);
}

bool movimento_folha::LocalizaDepoisDeExcluir()
{
    // One line deleted: the company's next line, else its last; the grid deleted: its last line.
    silencioso_ = true;
    // chaves_ still holds the deleted key, and the move compares against it without needing the
    // line to exist, so the next one is found directly. excluiGrade_ is read here and may be reset
    // only afterwards.
    const bool achou = (!excluiGrade_ && LocalizaRegistro(Movimento::Proximo)) || LocalizaRegistro(Movimento::Ultimo);
    silencioso_ = false;
    excluiGrade_ = false;
    return achou;
}

bool movimento_folha::PesquisaRegistro()
{
    {
        // The inner block destroys the dialog before its answer is read from gString.
        consulta_movimento_folha consulta(this);
        kvt::ui::ShowModal(&consulta);
    }
    // An empty gString means that nothing was chosen. Otherwise its parts 1, 2 and 3 are the
    // month, the employee and the item, in the order BuscaRegistro expects.
    if (gString.trimmed().isEmpty()) return false;
    return BuscaRegistro(RetiraGString(1), RetiraGString(2).toInt(), RetiraGString(3).toInt());
}

QString movimento_folha::DescricaoRegistro() const
{
    return QStringLiteral("Mes Ano: %1 Funcionario: %2 Codigo: %3").arg(chaves_.mesAno).arg(chaves_.funcionario).arg(chaves_.codigo);
}

// Processing and slip ---------------------------------------------------------------------------

void movimento_folha::cmd_processamento_Click()
{
    // Runs the automatic payroll for the month on screen, for the selected employee or, with none
    // selected, for all. It asks first, then reports warnings and failures, and finally leaves
    // entry and shows a resulting line.
    const QString texto = msk_data->text();
    const QString mesAno = MesDoCampo(msk_data);
    if (mesAno.isEmpty() || texto.mid(3, 4).toInt() < 1) {
        kvt::ui::MsgBox(QStringLiteral("Informe o mês/ano."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        msk_data->setFocus();
        return;
    }
    const int funcionario = funcionarioDaLista();
    const QString quem = funcionario > 0 ? QStringLiteral("Do funcionário ") + dbcbo_funcionario->currentText().trimmed() + u'.'
                                         : QStringLiteral("De todos os funcionários.");
    if (kvt::ui::MsgBox(QStringLiteral("Na empresa ") + gNomeEmpresa + QStringLiteral("\nSerá feito o movimento no mês/ano ") +
                            texto + QStringLiteral(".\n") + quem + QStringLiteral("\n\nDeseja realmente fazer este processamento?"),
                        kvt::ui::vbYesNo + kvt::ui::vbDefaultButton2,
                        QStringLiteral("Processamento Automático da Folha!")) != kvt::ui::vbYes)
        return;

    QString erro;
    std::optional<MotorFolha::Resultado> r;
    {
        // The block ends the busy cursor before any of the messages below is shown.
        kvt::ui::BusyCursor ampulheta;
        // If the month has no table, r stays empty and erro holds the reason, so this case and a
        // failed run share the error branch below.
        if (!motor_->DefineMes(mesAno)) erro = QStringLiteral("Tabela da folha não cadastrada.");
        else r = motor_->ProcessaFuncionarios(funcionario, &erro);
    }
    if (!r) {
        kvt::ui::MsgBox(erro, kvt::ui::vbInformation, QStringLiteral("Erro de Consistência!"));
        msk_data->setFocus();
        return;
    }
    for (const QString& aviso : r->avisos) kvt::ui::MsgBox(aviso, kvt::ui::vbOKOnly, QString());
    // Failures don't undo the run for the others: the employees named here kept the lines they
    // had.
    if (!r->falhas.isEmpty()) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível processar o movimento do mês/ano ") + texto +
                            QStringLiteral(" destes funcionários; o movimento que tinham foi mantido:\n") +
                            r->falhas.join(u'\n'),
                        kvt::ui::vbExclamation, QStringLiteral("Erro de Integridade!"));
    } else {
        kvt::ui::MsgBox(QStringLiteral("A empresa ") + gNomeEmpresa + QStringLiteral("\nEstá processado o movimento do mês/ano ") +
                            texto + QStringLiteral(".\n") + quem,
                        kvt::ui::vbInformation, QStringLiteral("Processamento Automático Concluido!"));
    }
    // Moves to the last line the run produced. When it reports employee 0, the earlier position
    // stays.
    if (r->ultimoFuncionario != 0) chaves_ = {mesAno, r->ultimoFuncionario, r->ultimoCodigo};
    cmd_cancelar_Click();
    const bool achou = BuscaRegistro(chaves_.mesAno, chaves_.funcionario, chaves_.codigo);
    // Also called when nothing was found, so that the base class learns of it; the fields are then
    // emptied.
    registroCarregado(achou);
    if (!achou) LimpaCampos();
}

void movimento_folha::cmd_imprimir_Click()
{
    // Printing works on the line shown, so it needs browsing mode and a current employee.
    if (estado() != Estado::Navegando || chaves_.funcionario == 0) return;
    if (!EscolheImpressora(this)) return;
    cFuncionario f;
    if (!f.LocalizarCodigo(gEmpresa, chaves_.funcionario)) return;
    // Entry or a payroll run may have left the engine on another month, so it is set back to that
    // of the line shown, and the catalogue is read again.
    motor_->DefineMes(chaves_.mesAno);
    motor_->RecarregaCatalogo();
    cEmpresa empresa;
    const bool temEmpresa = empresa.LocalizarCodigo(gEmpresa);
    kvt::print::Printer impressora(ImpressoraAtual());
    QString pdf, erro;
    if (!PreparaImpressoraRecibos(impressora, &pdf)) return;
    // A company record that can't be found is passed as a null pointer, and the slip is still
    // attempted.
    if (!ImprimeUmRecibo(impressora, pdf, *motor_, f, temEmpresa ? &empresa : nullptr, &erro))
        kvt::ui::MsgBox(QStringLiteral("Não foi possível imprimir o recibo.\n") + erro, kvt::ui::vbExclamation,
                        QStringLiteral("Erro de Impressão"));
}

}  // namespace kvt::staff
