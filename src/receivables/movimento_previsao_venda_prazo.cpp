/*
 * Keeps one fuel's credit sales sheet for a day, shown as a grid of hours and stored as one row
 * per hour. The date and fuel fields select the sheet, and mostrado_ remembers the key it was
 * shown under, so that altering it can remove the old rows even if those fields were retyped.
 * Typing runs from abreEditor through the cell editor to GravaCelula, which puts the text in the
 * cell, recomputes the balances and moves on. Saving reads everything back from the grid's text,
 * so a cell must hold text that parses again. The previsao_ object serves both for moving between
 * sheets and for writing their lines.
 */
#include "receivables/movimento_previsao_venda_prazo.h"

#include "receivables/movimento_registro.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_editor_celula.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace kvt::receivables {

namespace {

const QString kValorCarregado = QStringLiteral("###,###,##0.00");
const QString kValorDigitado = QStringLiteral("##,###,##0.00");
// One pattern both writes and parses the hour, so text put in the grid by a load is read back
// unchanged by a save.
const QString kHora = QStringLiteral("HH:mm:ss");

// A column's heading and its width in twips, which MontaGrid turns into pixels.
struct ColunaPrevisao {
    const char* titulo;
    int twips;
};
// Indexed by the Coluna enum, so the entries must keep its order.
const ColunaPrevisao kColunasPrevisao[movimento_previsao_venda_prazo::kColunas] = {
    {"Hora", 1110}, {"Previsão de Venda à Prazo", 1500}, {"Percentual de Venda Diária à Prazo", 1500},
    {"Total da Venda", 1500}, {"Quantidade de Venda à Prazo", 1500}, {"Saldo", 1500},
};

// Checks the range as well as the form: 23:59:00 passes and 25:00:00 fails. Empty text fails too,
// so GravaCelula tests for it separately.
bool horaValida(const QString& texto) { return QTime::fromString(texto, kHora).isValid(); }

}  // namespace

// Only places digits and never checks them: 93015 gives 09:30:15 and 830 gives 08:30:00, but 2575
// gives 25:75:00, which horaValida then refuses. A cell reopened with 08:30:00 has eight
// characters and passes through unchanged.
QString movimento_previsao_venda_prazo::CompletaHora(const QString& d)
{
    switch (d.size()) {
    case 6: return d.left(2) + u':' + d.mid(2, 2) + u':' + d.mid(4, 2);
    case 5: return u'0' + d.left(1) + u':' + d.mid(1, 2) + u':' + d.mid(3, 2);
    case 4: return d.left(2) + u':' + d.mid(2, 2) + QStringLiteral(":00");
    case 3: return u'0' + d.left(1) + u':' + d.mid(1, 2) + QStringLiteral(":00");
    case 2: return d + QStringLiteral(":00:00");
    case 1: return u'0' + d + QStringLiteral(":00:00");
    default: return d;
    }
}

movimento_previsao_venda_prazo::movimento_previsao_venda_prazo(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_previsao_venda_prazo"), parent)
{
    setWindowTitle(QStringLiteral("Movimento de Previsão de Venda à Prazo"));
    // The screen writes no audit rows.
    setGravaAuditoria(false);
    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    msk_data = kvt::shell::CampoData(frmDados, "msk_data");
    cmd_data = kvt::shell::Botao(frmDados, "cmd_data", QStringLiteral("..."), QStringLiteral("Calendário"));
    dtcbo_combustivel = new QComboBox(frmDados);
    dtcbo_combustivel->setObjectName(QStringLiteral("dtcbo_combustivel"));
    auto* g = new QGridLayout(frmDados);
    auto* rotuloData = new QLabel(QStringLiteral("&Data do movimento"), frmDados);
    rotuloData->setBuddy(msk_data);
    auto* rotuloCombustivel = new QLabel(QStringLiteral("Co&mbustível"), frmDados);
    rotuloCombustivel->setBuddy(dtcbo_combustivel);
    g->addWidget(rotuloData, 0, 0);
    g->addWidget(msk_data, 0, 1);
    g->addWidget(cmd_data, 0, 2);
    g->addWidget(rotuloCombustivel, 0, 3);
    g->addWidget(dtcbo_combustivel, 0, 4);
    areaCampos()->addWidget(frmDados);

    fgd_composicao_caixa = new QTableWidget(this);
    fgd_composicao_caixa->setObjectName(QStringLiteral("fgd_composicao_caixa"));
    fgd_composicao_caixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgd_composicao_caixa->setSelectionMode(QAbstractItemView::SingleSelection);
    fgd_composicao_caixa->verticalHeader()->hide();
    kvt::shell::PreparaGrade(fgd_composicao_caixa);
    // The long headings wrap within their columns, so the sheet fits the window.
    fgd_composicao_caixa->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    areaCampos()->addWidget(fgd_composicao_caixa);
    txt_celula = new QLineEdit(this);
    txt_celula->setObjectName(QStringLiteral("txt_celula"));
    editor_ = new kvt::shell::EditorCelula(fgd_composicao_caixa, txt_celula, ColHora, 10);
    auto* linhaTotal = new QHBoxLayout;
    linhaTotal->addWidget(new QLabel(QStringLiteral("Total da Venda à Prazo do Dia"), this));
    lbl_total = new QLabel(this);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linhaTotal->addWidget(lbl_total);
    areaCampos()->addLayout(linhaTotal);

    eventos()
        .activate([this] { Form_Activate(); })
        .gotFocus(msk_data, [this] { msk_data->setSelection(0, 5); })
        .keyPress(msk_data, [this](int& k) {
            // Enter alone moves on to the fuel; the key is set to zero to mark it as used.
            if (k != 13) return;
            k = 0;
            dtcbo_combustivel->setFocus();
        })
        .keyPress(dtcbo_combustivel, [this](int& k) {
            if (kvt::shell::EnterNaLista(dtcbo_combustivel, k)) fgd_composicao_caixa->setFocus();
        })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(fgd_composicao_caixa, [this] { fgd_composicao_caixa_Click(); })
        .dblClick(fgd_composicao_caixa, [this] { fgd_composicao_caixa_DblClick(); })
        .keyPress(fgd_composicao_caixa, [this](int& k) { fgd_composicao_caixa_KeyPress(k); })
        .keyPress(txt_celula, [this](int& k) { txt_celula_KeyPress(k); })
        .lostFocus(txt_celula, [this] { txt_celula_LostFocus(); });

    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY Nome"),
                                            {gEmpresa});
    // The name is what the user sees and the code travels as the item's data, which combustivel()
    // reads and MostraRegistro searches.
    for (int r = 0; r < rs.count(); ++r) dtcbo_combustivel->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toString());
    // Qt selects the first item added to an empty combo box, so the selection is cleared to make
    // the user choose a fuel.
    dtcbo_combustivel->setCurrentIndex(-1);
    empresaAtivada_ = gEmpresa;
    // Needs the cell editor and the total label to exist already, as it closes the one and clears
    // the other.
    MontaGrid();
    resize(760, 420);
    CentralizaForm(this);
}

// The first activation only marks the screen as open and sets the focus, since the constructor has
// loaded the fuels. Later ones do nothing unless the active company has changed; then the fuel
// list is rebuilt, any editing state is left and the new company's last sheet is looked up.
void movimento_previsao_venda_prazo::Form_Activate()
{
    if (aberta_ && empresaAtivada_ == gEmpresa) return;
    if (aberta_) {
        // Another company: its fuels and its last sheet.
        empresaAtivada_ = gEmpresa;
        dtcbo_combustivel->clear();
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY Nome"), {gEmpresa});
        for (int r = 0; r < rs.count(); ++r) dtcbo_combustivel->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toString());
        dtcbo_combustivel->setCurrentIndex(-1);
        setEstado(Estado::Navegando);
        const bool achou = previsao_.LocalizarUltimo(gEmpresa);
        if (achou) mostraCarregado();
        else LimpaCampos();
        registroCarregado(achou);
    }
    aberta_ = true;
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
}

void movimento_previsao_venda_prazo::cmd_data_Click()
{
    const QString data = kvt::shell::EscolheNoCalendario(msk_data->text()).value(0);
    // value(0) gives an empty string when the calendar returns nothing, and the date already in
    // the field then stays.
    if (!data.isEmpty()) msk_data->setText(data);
    dtcbo_combustivel->setFocus();
}

bool movimento_previsao_venda_prazo::DigitacaoPermitida() const { return !kvt::shell::EmpresaForaDaLiberacao(); }

// Both ends of the company and date ranges are included. The date tested is that of the sheet as
// it was shown, not what the date field holds now.
bool movimento_previsao_venda_prazo::RegistroAlteravel() const
{
    // Level 5 alters and deletes only a sheet of its window's companies and dates.
    if (gNivelAcessoUsuario != 5) return true;
    return gEmpresa >= gEmpresaInicial && gEmpresa <= gEmpresaFinal && mostrado_.data >= gDataInicial &&
           mostrado_.data <= gDataFinal;
}

// The code of the chosen fuel, or an empty string when none is chosen, which VerificaCampos
// refuses.
QString movimento_previsao_venda_prazo::combustivel() const
{
    return dtcbo_combustivel->currentIndex() < 0 ? QString() : dtcbo_combustivel->currentData().toString();
}

// --- The grid ----------------------------------------------------------------------------------

QString movimento_previsao_venda_prazo::celula(int linha, int coluna) const
{
    // Qt returns null for a cell that was never given an item; such a cell reads as empty.
    const QTableWidgetItem* it = fgd_composicao_caixa->item(linha, coluna);
    return it ? it->text() : QString();
}

// Creates the item on first use and hands it to the table, which owns it from then on. The
// alignment is set only at that moment: the hour centred, amounts to the right.
void movimento_previsao_venda_prazo::setCelula(int linha, int coluna, const QString& texto)
{
    QTableWidgetItem* it = fgd_composicao_caixa->item(linha, coluna);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(coluna == ColHora ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        fgd_composicao_caixa->setItem(linha, coluna, it);
    }
    it->setText(texto);
}

void movimento_previsao_venda_prazo::MontaGrid()
{
    // The editor is closed before clear() destroys the cell items it may be standing on.
    editor_->fecha();
    // clear() drops the headings as well as the cells but keeps the grid's dimensions, so headings
    // and row count are both set again below.
    fgd_composicao_caixa->clear();
    fgd_composicao_caixa->setColumnCount(kColunas);
    fgd_composicao_caixa->setRowCount(1);
    for (int c = 0; c < kColunas; ++c) {
        fgd_composicao_caixa->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColunasPrevisao[c].titulo)));
        // Fifteen twips make a pixel at 96 dpi: 1110 becomes 74 and 1500 becomes 100.
        fgd_composicao_caixa->setColumnWidth(c, kColunasPrevisao[c].twips / 15);
        setCelula(0, c, QString());
    }
    kvt::shell::AjustaGrade(fgd_composicao_caixa);
    lbl_total->clear();
}

void movimento_previsao_venda_prazo::garanteLinhaVazia()
{
    const int ultima = fgd_composicao_caixa->rowCount() - 1;
    if (ultima >= 0 && celula(ultima, ColHora).isEmpty()) return;
    fgd_composicao_caixa->setRowCount(ultima + 2);
    for (int c = 0; c < kColunas; ++c) setCelula(ultima + 1, c, QString());
}

// Reads the key from the screen's fields, not from mostrado_, so the date and the fuel must be
// filled in before the call.
void movimento_previsao_venda_prazo::CarregaGridPrevisao()
{
    MontaGrid();
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    const QString tipo = combustivel();
    // The selected columns follow the order of the Coluna enum, because the loop below uses one
    // index for both the recordset and the grid.
    const auto rs = gConexao->AbreRecordset(QStringLiteral(R"(SELECT Hora, [Previsao de Venda a Prazo], [Media de Venda Diaria a Prazo],
       [Total da Venda], [Quantidade de Venda a Prazo], Saldo
  FROM Previsao_Venda_Prazo
 WHERE Empresa = ? AND [Tipo de Combustivel] = ? AND Data = ?
 ORDER BY Hora)"),
                                            {gEmpresa, tipo, data});
    // One line more than was stored, left blank for typing: three records give four lines.
    fgd_composicao_caixa->setRowCount(rs.count() + 1);
    for (int r = 0; r <= rs.count(); ++r)
        for (int c = 0; c < kColunas; ++c) setCelula(r, c, QString());
    for (int r = 0; r < rs.count(); ++r) {
        setCelula(r, ColHora, rs.at(r, 0).toTime().toString(kHora));
        for (int c = ColPrevisao; c <= ColSaldo; ++c) setCelula(r, c, Format(rs.at(r, c).toCurrency(), kValorCarregado));
    }
    // Asked of previsao_ for the stored key, not summed from the grid; typing in the cells does
    // not change the label.
    lbl_total->setText(Format(previsao_.TotalizaVendaPrazo(gEmpresa, tipo, data), kValorCarregado));
    kvt::shell::AjustaGrade(fgd_composicao_caixa);
    fgd_composicao_caixa->setCurrentCell(0, ColMedia);
}

// Starts from the balance carried into the day, then each timed line adds its forecast and takes
// off the quantity sold. With 100 carried in, a line of 50 forecast and 30 sold leaves 120, and a
// next line of 0 and 45 leaves 75. Every line is redone, since a change in one shifts all those
// after it.
void movimento_previsao_venda_prazo::CalculaSaldo()
{
    kvt::Currency saldo = previsao_.BuscaSaldoAnterior(gEmpresa, combustivel(), kvt::shell::DataDoCampo(msk_data), QTime(0, 0));
    for (int r = 0; r < fgd_composicao_caixa->rowCount(); ++r) {
        // A line without an hour is not saved, so it must not move the balance either.
        if (celula(r, ColHora).isEmpty()) continue;
        saldo += ConverteValor(celula(r, ColPrevisao)) - ConverteValor(celula(r, ColQuantidade));
        setCelula(r, ColSaldo, Format(saldo, kValorCarregado));
    }
}

void movimento_previsao_venda_prazo::ProximaCelula()
{
    // GravaCelula has already closed the editor by now, so this relies on the editor still giving
    // the row and column it last had.
    const int r = editor_->linha(), c = editor_->colunaAberta();
    // Goes from the hour across to the quantity, then to the hour of the next line, adding that
    // line if the grid ends here. The balance is skipped because it is computed.
    if (c < ColQuantidade) {
        fgd_composicao_caixa->setCurrentCell(r, c + 1);
    } else {
        if (r + 1 >= fgd_composicao_caixa->rowCount()) {
            fgd_composicao_caixa->setRowCount(r + 2);
            for (int k = 0; k < kColunas; ++k) setCelula(r + 1, k, QString());
        }
        fgd_composicao_caixa->setCurrentCell(r + 1, ColHora);
    }
    fgd_composicao_caixa->setFocus();
}

// A null key means opening the cell on its present content, by Enter or double click; otherwise
// the key is the character that began the typing, and no default value is proposed.
void movimento_previsao_venda_prazo::abreEditor(QChar tecla)
{
    if (estado() == Estado::Navegando || editor_->aberto()) return;
    const int r = fgd_composicao_caixa->currentRow(), c = fgd_composicao_caixa->currentColumn();
    // The balance column lies past ColQuantidade and cannot be opened.
    if (r < 0 || c < ColHora || c > ColQuantidade) return;
    QString texto = celula(r, c);
    if (tecla.isNull()) {
        // An empty hour proposes the current time as six bare digits, the form CompletaHora
        // expects: 140509 becomes 14:05:09.
        if (c == ColHora && texto.isEmpty()) texto = kvt::clock::time().toString(QStringLiteral("HHmmss"));
        if (c == ColMedia && texto.isEmpty())
            texto = Format(previsao_.BuscaMediaVendaDiaria(gEmpresa, combustivel(), kvt::shell::DataDoCampo(msk_data), QTime(0, 0)),
                           kValorCarregado);
        // Amounts are opened without thousands separators and with a decimal comma, as they are
        // typed.
        if (c != ColHora) texto = ConverteValor(texto).toPlainString().replace(u'.', u',');
    }
    editor_->abreTexto(r, c, texto, tecla);
}

void movimento_previsao_venda_prazo::fgd_composicao_caixa_Click()
{
    if (estado() != Estado::Navegando && editor_->aberto()) editor_->fecha();
}

void movimento_previsao_venda_prazo::fgd_composicao_caixa_DblClick() { abreEditor({}); }

// Enter opens the cell as it stands, while a printable character opens it with that character.
// Both are set to zero once used; control keys and keys pressed on the balance column are left for
// the grid.
void movimento_previsao_venda_prazo::fgd_composicao_caixa_KeyPress(int& keyAscii)
{
    if (estado() == Estado::Navegando) return;
    if (keyAscii == 13) {
        keyAscii = 0;
        abreEditor({});
    } else if (keyAscii >= 32 && keyAscii <= 255) {
        const QChar c(keyAscii);
        const int coluna = fgd_composicao_caixa->currentColumn();
        if (coluna < ColHora || coluna > ColQuantidade) return;
        keyAscii = 0;
        abreEditor(c);
    }
}

void movimento_previsao_venda_prazo::txt_celula_KeyPress(int& keyAscii)
{
    editor_->teclaDoEditor(keyAscii);
    // Zero means the editor has used the key itself, so the filters below must not see it.
    if (keyAscii == 0) return;
    const int c = editor_->colunaAberta();
    if (c == ColHora) {
        FiltraTeclaNumero(keyAscii);
    } else if (c == ColMedia) {
        // Done before the filter runs, so that a typed dot counts as the decimal comma.
        if (keyAscii == '.') keyAscii = ',';
        FiltraTeclaDecimal(keyAscii);
    }
}

void movimento_previsao_venda_prazo::txt_celula_LostFocus()
{
    // When the editor is already closed the cell has been dealt with, and losing the focus must
    // not write it again.
    if (editor_->aberto()) GravaCelula();
}

// The order matters: the text must be in the cell before CalculaSaldo reads the grid, and the
// blank line is checked last, after the move may have added one.
bool movimento_previsao_venda_prazo::GravaCelula()
{
    const int r = editor_->linha(), c = editor_->colunaAberta();
    const QString texto = txt_celula->text().trimmed();
    if (c == ColHora) {
        const QString hora = CompletaHora(texto);
        editor_->fecha(hora);
        // An empty hour is accepted, and simply keeps its line out of the balances and the save.
        // One like 24:60:00 is refused.
        if (!hora.isEmpty() && !horaValida(hora)) {
            // No time: the whole line goes.
            for (int k = 0; k < kColunas; ++k) setCelula(r, k, QString());
            // The wiped line no longer counts, so the balances after it change.
            CalculaSaldo();
            cmd_ok->setFocus();
            return false;
        }
    } else {
        const kvt::Currency v = ConverteValor(texto);
        // Zero and negative amounts both become 0,00.
        editor_->fecha(v > kvt::Currency() ? Format(v, kValorDigitado) : QStringLiteral("0,00"));
    }
    CalculaSaldo();
    ProximaCelula();
    garanteLinhaVazia();
    return true;
}

// --- Records -----------------------------------------------------------------------------------

void movimento_previsao_venda_prazo::mostraCarregado() { mostrado_ = {previsao_.Data, previsao_.TipoCombustivel}; }

// First and last are looked up by company; previous and next are given no key and go by what
// previsao_ holds. When nothing is found mostrado_ is left alone, so it still names the sheet on
// screen.
bool movimento_previsao_venda_prazo::LocalizaRegistro(Movimento movimento)
{
    bool achou = false;
    switch (movimento) {
    case Movimento::Primeiro: achou = previsao_.LocalizarPrimeiro(gEmpresa); break;
    case Movimento::Anterior: achou = previsao_.LocalizarAnterior(); break;
    case Movimento::Proximo: achou = previsao_.LocalizarProximo(); break;
    case Movimento::Ultimo: achou = previsao_.LocalizarUltimo(gEmpresa); break;
    }
    if (achou) mostraCarregado();
    return DepoisDoMovimento(*this, movimento, achou, aberta_, QStringLiteral("Não há registros nesta empresa."));
}

// Falls back to the company's last sheet, and returns false when it has none left.
bool movimento_previsao_venda_prazo::LocalizaDepoisDeExcluir()
{
    const bool achou = previsao_.LocalizarUltimo(gEmpresa);
    if (achou) mostraCarregado();
    return achou;
}

void movimento_previsao_venda_prazo::LimpaCampos()
{
    dtcbo_combustivel->setCurrentIndex(-1);
    MontaGrid();
}

// The date and fuel are set first because CarregaGridPrevisao queries by them. A fuel missing from
// the list gives index -1, which leaves none selected.
void movimento_previsao_venda_prazo::MostraRegistro()
{
    msk_data->setText(Format(mostrado_.data, QStringLiteral("dd/mm/yyyy")));
    dtcbo_combustivel->setCurrentIndex(dtcbo_combustivel->findData(mostrado_.combustivel));
    CarregaGridPrevisao();
    frmDados->setEnabled(false);
}

// The date and fuel are open when altering as well as for a new sheet, which is why a save removes
// the old rows by mostrado_.
void movimento_previsao_venda_prazo::HabilitaCampos(bool habilita, bool novo)
{
    frmDados->setEnabled(habilita);
    if (!habilita) {
        // Leaving the editing state must not leave a cell open over a grid that is now only for
        // viewing.
        editor_->fecha();
        return;
    }
    if (novo) {
        msk_data->setFocus();
        return;
    }
    // Qt gives -1 when no cell is current; the first line is used then.
    fgd_composicao_caixa->setCurrentCell(std::max(0, fgd_composicao_caixa->currentRow()), ColMedia);
    fgd_composicao_caixa->setFocus();
}

bool movimento_previsao_venda_prazo::ConfirmaExclusao()
{
    // Without a valid date the question is never asked and the deletion counts as not confirmed.
    // No is the default button.
    return kvt::shell::DataDoCampo(msk_data).isValid() &&
           kvt::ui::MsgBox(QStringLiteral("Deseja excluir estes registros?"),
                           kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                           QStringLiteral("Exclusão de Registros!")) == kvt::ui::vbYes;
}

namespace {

// A sheet is many rows: a station that alters or deletes one waits for another's write of the
// table to end, then reads and replaces the whole sheet as it stands, so two never mix their lines.
bool travaPlanilhas() { return gConexao->TravaEscritas(QStringLiteral("Previsao_Venda_Prazo")); }

}  // namespace

bool movimento_previsao_venda_prazo::ExcluiRegistro()
{
    // The lock comes first, and if it is refused nothing is deleted.
    return travaPlanilhas() && previsao_.Excluir(gEmpresa, combustivel(), kvt::shell::DataDoCampo(msk_data));
}

kvt::shell::Verificacao movimento_previsao_venda_prazo::VerificaCampos()
{
    // A cell still open is taken as typed.
    if (editor_->aberto()) GravaCelula();
    const QString atencao = QStringLiteral("Atenção!");
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    if (!data.isValid()) return {QStringLiteral("Informe a data do movimento."), atencao, msk_data};
    if (combustivel().isEmpty()) return {QStringLiteral("Escolha um tipo de combustível."), atencao, dtcbo_combustivel};
    // Comes last because it needs a date already known to be valid. Its refusal passes back only
    // the field, where the checks above also pass a message.
    if (!kvt::shell::LiberacaoDigitacao(data, QString(), msk_data, nullptr))
        return kvt::shell::Verificacao::recusa(msk_data);
    return kvt::shell::Verificacao::ok();
}

bool movimento_previsao_venda_prazo::GravaRegistro(bool novo)
{
    // One transaction: the stored sheet goes only when every line of the new one was written.
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    const QString tipo = combustivel();
    if (!travaPlanilhas()) return false;
    // Removes the sheet under the key it was shown with: if one of 01/03 was redated 02/03, the
    // rows of 01/03 go and the new ones are written under 02/03. A new sheet removes nothing.
    if (!novo && !previsao_.Excluir(gEmpresa, mostrado_.combustivel, mostrado_.data)) return false;
    for (int r = 0; r < fgd_composicao_caixa->rowCount(); ++r) {
        const QTime hora = QTime::fromString(celula(r, ColHora), kHora);
        // Lines without a valid hour, such as the blank one at the end, are not stored.
        if (!hora.isValid()) continue;
        previsao_.Empresa = gEmpresa;
        previsao_.TipoCombustivel = tipo;
        previsao_.Data = data;
        previsao_.Hora = hora;
        previsao_.PrevisaoVendaPrazo = ConverteValor(celula(r, ColPrevisao));
        previsao_.MediaVendaDiariaPrazo = ConverteValor(celula(r, ColMedia));
        previsao_.TotalVenda = ConverteValor(celula(r, ColTotal));
        previsao_.QuantidadeVendaPrazo = ConverteValor(celula(r, ColQuantidade));
        // Stored as the grid shows it, so CalculaSaldo must have run since the last change to a
        // cell.
        previsao_.Saldo = ConverteValor(celula(r, ColSaldo));
        // By now the old rows are deleted and earlier lines may be in, so a failure throws out of
        // the loop; undoing them is left to the transaction around this call.
        if (!previsao_.Incluir()) throw std::runtime_error("Registro não foi gravado!");
    }
    // Changed only once every line is in, so a failed save still has the old key to work from.
    mostrado_ = {data, tipo};
    return true;
}

}  // namespace kvt::receivables
