/*
 * Runs the screen where a shift's cash is broken down by kind of composition, and keeps that
 * breakdown in step with the entries posted to the cash. linha_ is the record used to search,
 * chave_ and chaveComposicao_ remember the composition on show, and the grid holds the lines still
 * being typed. On save, ChaveDaTela and LinhasDaGrade read the screen, LancaComposicao posts the
 * entries, and GravaComposicao stores one row per line with the number of its entry. Messages
 * gather in avisos_ meanwhile and are shown once the work is over. Ctrl+P on cmd_novo posts the
 * stored compositions again, shift by shift.
 */
#include "cash/movimento_composicao_caixa.h"

#include "records/cMovimentoCaixaPista.h"
#include "cash/totais_composicao.h"
#include "fiscal/kvt_fiscal.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cComposicaoCaixa.h"
#include "records/cConfiguracao.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/cFuncionario.h"
#include "records/reprocesso.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <climits>
#include <set>
#include <stdexcept>

namespace kvt::cash {

using kvt::Currency;
using kvt::shell::Campo;
using kvt::shell::CampoData;
using kvt::shell::DataDoCampo;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {

const QString kFormatoValor = QStringLiteral("###,###,##0.00");
const QString kTituloVerificacaoComposicao = QStringLiteral("Erro de Verificação!");

// Title, alignment and starting width of one grid column.
struct ColunaComposicao {
    const char* titulo;
    Qt::Alignment alinhamento;
    int largura;
};
// Indexed by grid column, so the order must match ColCodigo, ColNome, ColValor and ColMovimento as
// well as the cell order given to AdicionaLinha. FormataGrade and AdicionaLinha both loop over
// exactly four entries.
const ColunaComposicao kColunas[] = {
    {"Código", Qt::AlignCenter, 70},
    {"Nome da Composicao", Qt::AlignLeft | Qt::AlignVCenter, 380},
    {"Valor", Qt::AlignRight | Qt::AlignVCenter, 120},
    {"Num.Mov.Caixa", Qt::AlignRight | Qt::AlignVCenter, 110},
};

// Gives 0 when nothing is selected. The shift and movement lists number their items from 1, so
// there 0 can't be mistaken for a choice.
int itemData(const QComboBox* lista) { return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt(); }

}  // namespace

// Creates the widgets first, because the layout and the event wiring take their pointers, and
// fills the lists and the grid last. No composition is read here.
movimento_composicao_caixa::movimento_composicao_caixa(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_composicao_caixa"), parent)
{
    setWindowTitle(QStringLiteral("Movimento da Composicao do Caixa"));
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    msk_data = CampoData(frm_dados, "msk_data");
    cmd_data = kvt::shell::Botao(frm_dados, "cmd_data", QStringLiteral("..."));
    cbo_periodo = new QComboBox(frm_dados);
    cbo_periodo->setObjectName(QStringLiteral("cbo_periodo"));
    txt_numero_ilha = Campo(frm_dados, "txt_numero_ilha");
    txt_numero_ilha->setMaxLength(3);
    cbo_tipo_movimento = new QComboBox(frm_dados);
    cbo_tipo_movimento->setObjectName(QStringLiteral("cbo_tipo_movimento"));
    txt_funcionario = Campo(frm_dados, "txt_funcionario");
    txt_funcionario->setMaxLength(6);
    dtcboFuncionario = new QComboBox(frm_dados);
    dtcboFuncionario->setObjectName(QStringLiteral("dtcboFuncionario"));
    fgd_composicao_caixa = new QTableWidget(frm_dados);
    fgd_composicao_caixa->setObjectName(QStringLiteral("fgd_composicao_caixa"));
    fgd_composicao_caixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgd_composicao_caixa->setSelectionMode(QAbstractItemView::SingleSelection);
    fgd_composicao_caixa->verticalHeader()->setVisible(false);
    kvt::shell::PreparaGrade(fgd_composicao_caixa);
    // Both cell editors are children of the viewport, not of the grid, so the rectangle from
    // visualRect can be used as their geometry without converting coordinates.
    txt_celula = new QLineEdit(fgd_composicao_caixa->viewport());
    txt_celula->setObjectName(QStringLiteral("txt_celula"));
    txt_celula->setVisible(false);
    dtcbo_composicao_celula = new QComboBox(fgd_composicao_caixa->viewport());
    dtcbo_composicao_celula->setObjectName(QStringLiteral("dtcbo_composicao_celula"));
    dtcbo_composicao_celula->setVisible(false);
    lbl_total = new QLabel(this);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setFrameShape(QFrame::Panel);
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_total->setMinimumWidth(130);
    for (QLineEdit* c : {txt_numero_ilha, txt_funcionario}) c->setMaximumWidth(70);
    msk_data->setMaximumWidth(110);
    cmd_data->setMaximumWidth(32);

    auto* grade = new QGridLayout;
    int coluna = 0;
    // Places a label and its field side by side and moves coluna two places on. Since coluna is
    // captured by reference, it has to go back to 0 before the second row starts. The buddy makes
    // the & shortcut of the label jump to the field.
    auto rotulo = [&](const QString& texto, QWidget* campo, int linha) {
        auto* r = new QLabel(texto, frm_dados);
        r->setBuddy(campo);
        grade->addWidget(r, linha, coluna++);
        grade->addWidget(campo, linha, coluna++);
    };
    rotulo(QStringLiteral("&Data"), msk_data, 0);
    grade->addWidget(cmd_data, 0, coluna++);
    rotulo(QStringLiteral("&Período"), cbo_periodo, 0);
    rotulo(QStringLiteral("&Ilha"), txt_numero_ilha, 0);
    rotulo(QStringLiteral("&Tipo do Movimento"), cbo_tipo_movimento, 0);
    coluna = 0;
    rotulo(QStringLiteral("&Funcionário"), txt_funcionario, 1);
    grade->addWidget(dtcboFuncionario, 1, coluna, 1, 6);
    auto* dados = new QVBoxLayout(frm_dados);
    dados->addLayout(grade);
    dados->addWidget(fgd_composicao_caixa, 1);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Total"), this));
    total->addWidget(lbl_total);
    areaCampos()->addWidget(frm_dados, 1);
    areaCampos()->addLayout(total);
    resize(720, 520);

    // The item data is the shift number, so index and number differ by one: shift 3 sits at index
    // 2. BuscaProximoCaixa selects by index, MostraComposicao by data.
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    for (int t = 0; t < 3; ++t) cbo_tipo_movimento->addItem(TiposMovimentoComposicao()[t], t + 1);
    setGravaAuditoria(false);

    // The editors follow their cell when the grid scrolls, and hide when it leaves the view.
    for (QScrollBar* barra : {fgd_composicao_caixa->horizontalScrollBar(), fgd_composicao_caixa->verticalScrollBar()})
        connect(barra, &QScrollBar::valueChanged, this, [this] { PosicionaEditores(); });

    eventos()
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .keyPress(cmd_novo, [this](int& k) { cmd_novo_KeyPress(k); })
        .gotFocus(msk_data, [this] { msk_data_GotFocus(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .gotFocus(cbo_periodo, [this] { cbo_periodo_GotFocus(); })
        .keyPress(cbo_periodo, [this](int& k) { cbo_periodo_KeyPress(k); })
        .keyPress(txt_numero_ilha, [this](int& k) { txt_numero_ilha_KeyPress(k); })
        .gotFocus(cbo_tipo_movimento, [this] { cbo_tipo_movimento_GotFocus(); })
        .keyPress(cbo_tipo_movimento, [this](int& k) { cbo_tipo_movimento_KeyPress(k); })
        .keyPress(txt_funcionario, [this](int& k) { txt_funcionario_KeyPress(k); })
        .lostFocus(txt_funcionario, [this] { txt_funcionario_LostFocus(); })
        .keyPress(dtcboFuncionario, [this](int& k) { dtcboFuncionario_KeyPress(k); })
        .lostFocus(dtcboFuncionario, [this] { dtcboFuncionario_LostFocus(); })
        .click(fgd_composicao_caixa, [this] { fgd_composicao_caixa_Click(); })
        .dblClick(fgd_composicao_caixa, [this] { fgd_composicao_caixa_DblClick(); })
        .keyPress(fgd_composicao_caixa, [this](int& k) { fgd_composicao_caixa_KeyPress(k); })
        .gotFocus(txt_celula, [this] { txt_celula_GotFocus(); })
        .keyPress(txt_celula, [this](int& k) { txt_celula_KeyPress(k); })
        .lostFocus(txt_celula, [this] { txt_celula_LostFocus(); })
        .keyPress(dtcbo_composicao_celula, [this](int& k) { dtcbo_composicao_celula_KeyPress(k); })
        .lostFocus(dtcbo_composicao_celula, [this] { dtcbo_composicao_celula_LostFocus(); });

    // The calibrations and the pump movement of the user's set of fuel tables.
    if (gNomeUsuario == u"L.M.C.") {
        afericao_.setTabela(QStringLiteral("Movimento_Afericao_LMC"));
        bomba_.setTabela(QStringLiteral("Movimento_Bomba_LMC"));
    } else if (EcfInstalada() || gNomeUsuario.toUpper() == u"CUPOM FISCAL") {
        // Here just the pump movement changes table; afericao_ keeps the one it already had.
        bomba_.setTabela(QStringLiteral("Movimento_Bomba_Cupom"));
    }
    // A valid but very old date stands in the key until MostraComposicao puts a real one there.
    chave_.data = QDate(1900, 1, 1);
    CarregaComposicoes();
    CarregaFuncionarios();
    FormataGrade();
}

// --- Lists and activation -------------------------------------------------------------------------

void movimento_composicao_caixa::CarregaFuncionarios()
{
    // Remembers which company the lists belong to; Form_Activate compares it with gEmpresa to know
    // when they must be loaded again.
    empresa_ = gEmpresa;
    cConfiguracao c;
    // At least one shift, even with no configuration or a count of 0, so that BuscaProximoCaixa
    // has a last shift to compare with.
    periodos_ = c.LocalizarCodigo(gEmpresa) ? std::max(1, c.QuantidadePeriodos) : 1;
    dtcboFuncionario->clear();
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND "
                                                           "Situacao = 'A' AND [Periodo] < 5 ORDER BY [Nome]"),
                                            {gEmpresa});
    for (int r = 0; r < rs.count(); ++r) dtcboFuncionario->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    // Qt selects the first item when a list stops being empty, so the selection is taken off
    // again; otherwise the first employee would pass as chosen.
    dtcboFuncionario->setCurrentIndex(-1);
}

// Offers active and inactive kinds alike, unlike CarregaComposicoesAtivas. The query has no
// company in it, which is why a change of company doesn't call for loading this list again.
void movimento_composicao_caixa::CarregaComposicoes()
{
    dtcbo_composicao_celula->clear();
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Composicao_Caixa ORDER BY Ordem"));
    for (int r = 0; r < rs.count(); ++r) dtcbo_composicao_celula->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    dtcbo_composicao_celula->setCurrentIndex(-1);
}

void movimento_composicao_caixa::Form_Deactivate() { desativada_ = true; }

// Does its work just when the company differs from the one the lists were loaded for; coming back
// to the screen with the same company leaves an edit in progress untouched.
void movimento_composicao_caixa::Form_Activate()
{
    desativada_ = false;
    if (empresa_ == gEmpresa) return;
    // The company changed meanwhile: its shifts, its employees and its last composition.
    CarregaFuncionarios();
    // An inclusion or alteration under way is dropped, as its key and employee belong to the
    // former company.
    if (estado() != Estado::Navegando) setEstado(Estado::Navegando);
    HabilitaCampos(false, false);
    const bool achou = linha_.LocalizarUltimo(gEmpresa);
    // Without this the composition of the former company would stay on the screen of one that has
    // none.
    if (!achou) LimpaCampos();
    registroCarregado(achou);
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
}

// --- Showing ---------------------------------------------------------------------------------------

void movimento_composicao_caixa::FormataGrade()
{
    // The editors are closed before the rows go. With both flags off, PosicionaEditores can't show
    // an editor over a line that no longer exists.
    txt_celula->setVisible(false);
    dtcbo_composicao_celula->setVisible(false);
    editandoCelula_ = editandoLista_ = false;
    // clear() takes the column titles away along with the cells, hence the labels set again below.
    fgd_composicao_caixa->clear();
    fgd_composicao_caixa->setColumnCount(4);
    fgd_composicao_caixa->setRowCount(0);
    QStringList titulos;
    for (int c = 0; c < 4; ++c) {
        titulos << QString::fromUtf8(kColunas[c].titulo);
        fgd_composicao_caixa->setColumnWidth(c, kColunas[c].largura);
    }
    fgd_composicao_caixa->setHorizontalHeaderLabels(titulos);
    // One empty line is left, so there is a place to type the first code.
    AdicionaLinha({});
    kvt::shell::AjustaGrade(fgd_composicao_caixa);
}

// Appends a line and gives every column an item, with empty text where celulas is shorter, so {}
// makes a blank line. EscreveCelula writes just to cells that have an item, so a line made with
// setRowCount or insertRow alone would silently lose what is typed into it. The table owns the
// items.
void movimento_composicao_caixa::AdicionaLinha(const QStringList& celulas)
{
    const int r = fgd_composicao_caixa->rowCount();
    fgd_composicao_caixa->insertRow(r);
    for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(celulas.value(c));
        item->setTextAlignment(kColunas[c].alinhamento);
        fgd_composicao_caixa->setItem(r, c, item);
    }
}

// A cell without an item, or a row outside the grid, reads as empty text.
QString movimento_composicao_caixa::Celula(int linha, int coluna) const
{
    const QTableWidgetItem* item = fgd_composicao_caixa->item(linha, coluna);
    return item ? item->text() : QString();
}

void movimento_composicao_caixa::EscreveCelula(int linha, int coluna, const QString& texto)
{
    if (QTableWidgetItem* item = fgd_composicao_caixa->item(linha, coluna)) item->setText(texto);
}

// Empties the screen and leaves a blank line in the grid; linha_ and chave_ are not touched.
void movimento_composicao_caixa::LimpaCampos()
{
    msk_data->clear();
    cbo_periodo->setCurrentIndex(-1);
    cbo_tipo_movimento->setCurrentIndex(-1);
    txt_numero_ilha->clear();
    txt_funcionario->clear();
    dtcboFuncionario->setCurrentIndex(-1);
    FormataGrade();
    lbl_total->setText(Format(Currency{}, kFormatoValor));
}

// Copies linha_ to the fields and takes the remembered key from it. The fields can be edited
// afterwards, while chave_ still names the composition as stored; moving, altering and deleting
// depend on that difference.
void movimento_composicao_caixa::MostraComposicao()
{
    chave_ = {linha_.Data, linha_.Periodo, linha_.NumeroIlha, linha_.TipoMovimento};
    chaveComposicao_ = linha_.CodigoComposicao;
    msk_data->setText(Format(linha_.Data, QStringLiteral("dd/mm/yyyy")));
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(linha_.Periodo));
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(linha_.TipoMovimento));
    txt_numero_ilha->setText(QString::number(linha_.NumeroIlha));
    txt_funcionario->setText(QString::number(linha_.CodigoFuncionario));
    // The list holds active employees. One who has become inactive isn't found, so the list stays
    // unselected beside the typed number, and VerificaCampos asks for another before saving.
    dtcboFuncionario->setCurrentIndex(dtcboFuncionario->findData(linha_.CodigoFuncionario));
}

void movimento_composicao_caixa::CarregaGrade()
{
    FormataGrade();
    // Removes the blank line that FormataGrade has just added, so the stored lines start at row 0.
    fgd_composicao_caixa->setRowCount(0);
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT m.[Codigo da Composicao], m.Valor, Composicao_Caixa.Ordem, m.[Numero do Movimento do Caixa],
       Composicao_Caixa.Nome
  FROM Movimento_Composicao_Caixa m, Composicao_Caixa
 WHERE m.Empresa = ? AND m.Data = ? AND m.Periodo = ? AND m.[Numero da Ilha] = ? AND m.[Tipo do Movimento] = ?
   AND Composicao_Caixa.Codigo = m.[Codigo da Composicao]
 ORDER BY Composicao_Caixa.Ordem)"),
        {gEmpresa, chave_.data, chave_.periodo, chave_.ilha, chave_.tipoMovimento});
    for (int r = 0; r < rs.count(); ++r) {
        const QString nome = rs.at(r, 4).toString();
        // The code is written with thousands grouping, so 1234 gains a separator that toInt would
        // not accept. Readers of this column pass it through SomenteNumeros first.
        AdicionaLinha({Format(rs.at(r, 0).toInt(), QStringLiteral("#,##0")),
                       nome.isEmpty() ? QStringLiteral("** Não Cadastrada **") : nome,
                       Format(rs.at(r, 1).toCurrency(), kFormatoValor), QString::number(rs.at(r, 3).toInt())});
    }
    // The blank line must come last: it's where a new kind is typed, and GuardaNumerosCaixa leaves
    // the last row out on the strength of it.
    AdicionaLinha({});
    kvt::shell::AjustaGrade(fgd_composicao_caixa);
    SomaTotal();
    fgd_composicao_caixa->setCurrentCell(0, ColValor);
}

// The order matters, because CarregaGrade looks for the lines by the chave_ that MostraComposicao
// sets.
void movimento_composicao_caixa::MostraRegistro()
{
    MostraComposicao();
    CarregaGrade();
}

// Shows what was gathered during the save, such as a line that was refused, before the base class
// carries out its own step.
void movimento_composicao_caixa::DepoisDeGravar(bool novo)
{
    MostraAvisos();
    TelaCadastro::DepoisDeGravar(novo);
}

void movimento_composicao_caixa::MostraAvisos()
{
    // The list is moved out and emptied before the first box opens, so a call arriving while a box
    // is up finds nothing to show a second time.
    const std::vector<AvisoLancamento> avisos = std::move(avisos_);
    avisos_.clear();
    for (const AvisoLancamento& a : avisos) ui::MsgBox(a.texto, ui::vbInformation, a.titulo);
}

bool movimento_composicao_caixa::RegistroAlteravel() const
{
    // A level-5 user alters only the compositions inside the release window.
    if (gNivelAcessoUsuario != 5) return true;
    // Both ends are included, and company, date and shift are compared separately. With a window
    // from day 10, shift 2 to day 12, shift 3, a composition of day 11, shift 1 can't be altered,
    // because the limits on the shift hold for each day of the window.
    return gEmpresa >= gEmpresaInicial && gEmpresa <= gEmpresaFinal && linha_.Data >= gDataInicial &&
           linha_.Data <= gDataFinal && linha_.Periodo >= gPeriodoInicial.toInt() && linha_.Periodo <= gPeriodoFinal.toInt();
}

bool movimento_composicao_caixa::DigitacaoPermitida() const { return !kvt::shell::EmpresaForaDaLiberacao(); }

// Adds up the lines that have a code; a blank or emptied line doesn't count. VerificaCampos reads
// the total back from lbl_total, so whatever changes codes or amounts in the grid has to call this
// afterwards.
void movimento_composicao_caixa::SomaTotal()
{
    Currency total;
    for (int r = 0; r < fgd_composicao_caixa->rowCount(); ++r)
        if (!Celula(r, ColCodigo).isEmpty()) total += ConverteValor(Celula(r, ColValor));
    lbl_total->setText(Format(total, kFormatoValor));
}

// --- Moves and lookup ------------------------------------------------------------------------------

bool movimento_composicao_caixa::LocalizaRegistro(Movimento movimento)
{
    // On success linha_ stands on the record found and the caller gets true. The focus goes to the
    // button that leads back the other way, since from the first record one can just go forward.
    switch (movimento) {
    case Movimento::Primeiro:
        if (!linha_.LocalizarPrimeiro(gEmpresa)) {
            ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, kTituloVerificacaoComposicao);
            return false;
        }
        cmd_proximo->setFocus();
        return true;
    case Movimento::Anterior:
    case Movimento::Proximo: {
        // A move goes to the next or previous composition, not to the next line of the shown one.
        const bool frente = movimento == Movimento::Proximo;
        // The search starts from the remembered key with a code beyond any stored one. If the
        // shown shift has codes 3, 7 and 12, starting from 3 would find 7 of the same shift, while
        // INT_MAX leaves the whole shift behind; INT_MIN does the same backwards. These fields
        // then name no stored line, so a failed move reads the shown composition again below.
        if (linha_.Empresa == gEmpresa && linha_.Data.isValid()) {
            linha_.Data = chave_.data;
            linha_.Periodo = chave_.periodo;
            linha_.NumeroIlha = chave_.ilha;
            linha_.TipoMovimento = chave_.tipoMovimento;
            linha_.CodigoComposicao = frente ? INT_MAX : INT_MIN;
        }
        if (frente ? linha_.LocalizarProximo() : linha_.LocalizarAnterior()) return true;
        ui::MsgBox(frente ? QStringLiteral("Fim de Arquivo.") : QStringLiteral("Início de Arquivo."), ui::vbInformation,
                   QStringLiteral("Atenção!"));
        (frente ? cmd_anterior : cmd_proximo)->setFocus();
        // The shown composition stays the remembered one.
        linha_.LocalizarCodigo(gEmpresa, chave_.data, chave_.periodo, chave_.ilha, chave_.tipoMovimento, chaveComposicao_);
        return false;
    }
    case Movimento::Ultimo: {
        // The screen opens on the company's last composition without a word when it has none.
        const bool abertura = !aberta_;
        // Set before the search, so that just the first call is silent. A later request for the
        // last record in an empty company does show the message.
        aberta_ = true;
        if (!linha_.LocalizarUltimo(gEmpresa)) {
            if (!abertura)
                ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, kTituloVerificacaoComposicao);
            return false;
        }
        // On opening the focus is left where it is; a button is focused when the user asked for
        // the move.
        if (!abertura) cmd_anterior->setFocus();
        return true;
    }
    }
    return false;
}

bool movimento_composicao_caixa::LocalizaDepoisDeExcluir()
{
    // The messages left by ExcluiRegistro are shown here, before the screen goes to the last
    // composition still stored.
    MostraAvisos();
    return linha_.LocalizarUltimo(gEmpresa);
}

bool movimento_composicao_caixa::PesquisaRegistro()
{
    // gString carries the answer of the query screen. It is emptied first so that an empty text
    // afterwards means nothing was chosen, and emptied again once read so that the choice doesn't
    // linger in the global.
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_movimento_composicao_caixa"), true);
    if (gString.isEmpty()) return false;
    const QDate data = LeData(RetiraGString(1));
    const int periodo = RetiraGString(2).toInt();
    const int ilha = RetiraGString(3).toInt();
    const int tipo = RetiraGString(4).toInt();
    // The code may come formatted with grouping, so it is reduced to its digits before the
    // conversion.
    const int composicao = SomenteNumeros(RetiraGString(5)).toInt();
    gString.clear();
    return linha_.LocalizarCodigo(gEmpresa, data, periodo, ilha, tipo, composicao);
}

// --- Novo, Alterar ---------------------------------------------------------------------------------

void movimento_composicao_caixa::HabilitaCampos(bool habilita, bool novo)
{
    // Has three uses: closing the fields, opening them for a new composition, and opening them to
    // alter the one shown.
    frm_dados->setEnabled(habilita);
    if (!habilita) {
        txt_celula->setVisible(false);
        dtcbo_composicao_celula->setVisible(false);
        // With the flags off, a lost focus that arrives later returns at once and writes nothing
        // to the grid.
        editandoCelula_ = editandoLista_ = false;
        return;
    }
    if (novo) {
        // A new composition has no earlier entries to delete. When BuscaProximoCaixa finds an
        // earlier composition to continue from, the focus starts on the shift; otherwise it starts
        // on the date.
        numerosGuardados_.clear();
        (BuscaProximoCaixa() ? static_cast<QWidget*>(cbo_periodo) : msk_data)->setFocus();
        return;
    }
    // The entry numbers are taken before the user can change the lines, and zeroed in the grid.
    // GravaRegistro needs them to delete the old entries even if their lines have been emptied or
    // given another kind by then.
    numerosGuardados_ = GuardaNumerosCaixa(true);
    fgd_composicao_caixa->setCurrentCell(0, ColValor);
    fgd_composicao_caixa->setFocus();
}

bool movimento_composicao_caixa::BuscaProximoCaixa()
{
    // Suggestion for a company with no composition yet: the day before gDataDef, first shift,
    // first type. A composition found below replaces it.
    msk_data->setText(Format(gDataDef.addDays(-1), QStringLiteral("dd/mm/yyyy")));
    cbo_periodo->setCurrentIndex(0);
    cbo_tipo_movimento->setCurrentIndex(0);
    cMovimentoComposicaoCaixa ultima;
    if (!ultima.LocalizarUltimo(gEmpresa)) return false;
    QDate data = ultima.Data;
    // From here shift and type are list indexes, counted from 0. With three shifts, after shift 3
    // type 1 comes t = 1, so shift 3 type 2. After shift 3 type 2, t reaches 2, so t = 0 and p =
    // 3; that is above 2, giving the next day, shift 1, type 1. With four shifts the same start
    // keeps p = 3, and t becomes 1: shift 4, type 2.
    int p = ultima.Periodo - 1;
    int t = ultima.TipoMovimento - 1;
    // After the fuel cash of a shift its oil and sundries cash, then the fuel cash of the next
    // shift; after the last shift the first of the next day; shift 4 has only the oil cash.
    if (++t == 2) {
        t = 0;
        ++p;
    }
    if (p > periodos_ - 1) {
        data = data.addDays(1);
        p = t = 0;
    }
    if (p == 3) t = 1;
    // Reached when the last composition has type 3: its index 2 goes up to 3, past the three items
    // of the list.
    if (t == 3) t = 0;
    msk_data->setText(Format(data, QStringLiteral("dd/mm/yyyy")));
    // The list has four shifts, while the configuration may give more, so the index is kept within
    // it.
    cbo_periodo->setCurrentIndex(std::clamp(p, 0, 3));
    cbo_tipo_movimento->setCurrentIndex(t);
    return true;
}

std::vector<int> movimento_composicao_caixa::GuardaNumerosCaixa(bool zera)
{
    // Collects the entry number of each line but the last, which is the blank one. An alteration
    // passes zera = true to clear the column; a deletion passes false and leaves the grid as it
    // is. Lines without a number give 0.
    std::vector<int> numeros;
    for (int r = 0; r + 1 < fgd_composicao_caixa->rowCount(); ++r) {
        numeros.push_back(Celula(r, ColMovimento).toInt());
        if (zera) EscreveCelula(r, ColMovimento, QStringLiteral("0"));
    }
    return numeros;
}

// --- Typing the key --------------------------------------------------------------------------------

void movimento_composicao_caixa::msk_data_GotFocus() { msk_data->setSelection(0, 5); }

void movimento_composicao_caixa::msk_data_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    // Zeroing the key marks it as used, as in the other Enter handlers of this screen.
    keyAscii = 0;
    cbo_periodo->setFocus();
}

void movimento_composicao_caixa::cmd_data_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data->text());
    // value(0) gives empty text when the calendar returns an empty list, so the field is emptied
    // instead of an index failing.
    msk_data->setText(r.value(0));
    cbo_periodo->setFocus();
}

void movimento_composicao_caixa::cbo_periodo_GotFocus() { kvt::shell::AbreLista(cbo_periodo); }

void movimento_composicao_caixa::cbo_periodo_KeyPress(int& keyAscii)
{
    if (kvt::shell::EnterNaLista(cbo_periodo, keyAscii)) txt_numero_ilha->setFocus();
}

void movimento_composicao_caixa::txt_numero_ilha_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cbo_tipo_movimento->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_composicao_caixa::cbo_tipo_movimento_GotFocus() { kvt::shell::AbreLista(cbo_tipo_movimento); }

void movimento_composicao_caixa::cbo_tipo_movimento_KeyPress(int& keyAscii)
{
    if (kvt::shell::EnterNaLista(cbo_tipo_movimento, keyAscii)) txt_funcionario->setFocus();
}

void movimento_composicao_caixa::txt_funcionario_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcboFuncionario->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_composicao_caixa::txt_funcionario_LostFocus()
{
    // Checks the typed number against the register. Leaving the field empty or at 0 is accepted
    // here, which lets the user go on and choose from the list; VerificaCampos insists on an
    // employee later.
    if (!editando()) return;
    const int codigo = txt_funcionario->text().toInt();
    if (codigo <= 0) return;
    cFuncionario f;
    if (f.LocalizarCodigo(gEmpresa, codigo) && f.Situacao == u"A") {
        dtcboFuncionario->setCurrentIndex(dtcboFuncionario->findData(codigo));
        // A typed employee fills the lines of a new composition as the one chosen in the list.
        if (estado() == Estado::Incluindo) CarregaComposicoesAtivas();
        fgd_composicao_caixa->setFocus();
        return;
    }
    // The lookup result alone doesn't separate the two refusals. A record that carries this
    // company and code was found but is inactive; otherwise the number is not registered.
    const bool cadastrado = f.Empresa == gEmpresa && f.Codigo == codigo;
    ui::MsgBox(cadastrado ? QStringLiteral("O funcionário ") + f.Nome.trimmed() + QStringLiteral(" está inativo.")
                          : QStringLiteral("Funcionário não cadastro."),
               ui::vbInformation, QStringLiteral("Aviso de Verificação!"));
    txt_funcionario->setFocus();
}

void movimento_composicao_caixa::dtcboFuncionario_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    fgd_composicao_caixa->setFocus();
}

void movimento_composicao_caixa::dtcboFuncionario_LostFocus()
{
    // With no choice made, the typed number is kept as it is. Otherwise the list prevails and its
    // code goes to the text field.
    if (dtcboFuncionario->currentIndex() < 0) return;
    txt_funcionario->setText(QString::number(itemData(dtcboFuncionario)));
    if (estado() == Estado::Incluindo) CarregaComposicoesAtivas();
}

void movimento_composicao_caixa::CarregaComposicoesAtivas()
{
    // One line with a code is enough to stop here. Both employee fields call this whenever they
    // lose focus, and filling the grid again would wipe out amounts already typed.
    for (int r = 0; r < fgd_composicao_caixa->rowCount(); ++r)
        if (!Celula(r, ColCodigo).isEmpty()) return;
    // The amounts are worked out from the date, shift, ilha and type as they stand now. Once the
    // lines are in, a later change to the key leaves their amounts alone.
    const ChaveComposicao turno = ChaveDaTela();
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome, Configuracao, Ordem FROM Composicao_Caixa"
                                                           " WHERE Ativo = ? ORDER BY Ordem"),
                                            {1});
    fgd_composicao_caixa->setRowCount(0);
    // Configuracao tells BuscaTotais how to work out the starting amount of the kind. The entry
    // number is 0 because nothing has been posted yet.
    for (int r = 0; r < rs.count(); ++r)
        AdicionaLinha({Format(rs.at(r, 0).toInt(), QStringLiteral("#,##0")), rs.at(r, 1).toString(),
                       Format(BuscaTotais(rs.at(r, 2).toString(), turno, afericao_), kFormatoValor), QStringLiteral("0")});
    AdicionaLinha({});
    kvt::shell::AjustaGrade(fgd_composicao_caixa);
    SomaTotal();
    fgd_composicao_caixa->setCurrentCell(0, ColValor);
}

// The key as typed, which may differ from chave_. An unselected list or an empty ilha gives 0 and
// a bad date an invalid one; VerificaCampos refuses these.
ChaveComposicao movimento_composicao_caixa::ChaveDaTela() const
{
    return {DataDoCampo(msk_data), itemData(cbo_periodo), txt_numero_ilha->text().toInt(), itemData(cbo_tipo_movimento)};
}

// Reads the lines that have a code. Blank ones are left out, so a position in the result is not a
// grid row: with row 1 emptied, grid row 2 becomes linhas[1]. The entry numbers from
// LancaComposicao go by this position.
std::vector<LinhaComposicao> movimento_composicao_caixa::LinhasDaGrade() const
{
    std::vector<LinhaComposicao> linhas;
    for (int r = 0; r < fgd_composicao_caixa->rowCount(); ++r) {
        const QString codigo = Celula(r, ColCodigo);
        if (codigo.isEmpty()) continue;
        linhas.push_back({SomenteNumeros(codigo).toInt(), Celula(r, ColNome), ConverteValor2Decimais(Celula(r, ColValor)),
                          Celula(r, ColMovimento).toInt()});
    }
    return linhas;
}

// --- Ok --------------------------------------------------------------------------------------------

Verificacao movimento_composicao_caixa::VerificaCampos()
{
    // The checks run in order and the first refusal ends them, carrying its message and the field
    // to focus.
    auto recusa = [](const QString& texto, QWidget* foco) { return Verificacao{texto, QStringLiteral("Atenção!"), foco}; };
    if (!DataDoCampo(msk_data).isValid()) return recusa(QStringLiteral("Informe a data do movimento."), msk_data);
    if (cbo_periodo->currentIndex() < 0) return recusa(QStringLiteral("Escolha o período."), cbo_periodo);
    // Type 2 is the expected one in shift 4. Another type is accepted if the user confirms; No is
    // the default button, and it refuses without a second message since the question was already
    // one.
    if (itemData(cbo_periodo) == 4 && itemData(cbo_tipo_movimento) != 2 &&
        ui::MsgBox(QStringLiteral("Tipo de movimento não aceito para este período.\n\nDeseja cadastrar mesmo assim?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Atenção!")) == ui::vbNo)
        return Verificacao::recusa(cbo_periodo);
    if (cbo_tipo_movimento->currentIndex() < 0)
        return recusa(QStringLiteral("Escolha o tipo de movimento."), cbo_tipo_movimento);
    // Reads the total from the label, so it relies on SomaTotal having run after the last change.
    if (ConverteValor2Decimais(lbl_total->text()) == Currency{})
        return recusa(QStringLiteral("Informe o valor de alguma composição de caixa."), fgd_composicao_caixa);
    if (dtcboFuncionario->currentIndex() < 0) return recusa(QStringLiteral("Selecione um funcionario."), dtcboFuncionario);
    if (txt_numero_ilha->text().toInt() <= 0)
        return recusa(QStringLiteral("O número da ilha deve ser maior que 0."), txt_numero_ilha);
    if (!kvt::shell::LiberacaoDigitacao(DataDoCampo(msk_data), cbo_periodo->currentText(), msk_data, cbo_periodo))
        return Verificacao::recusa(nullptr);
    // A shift composed already (on this workstation or another) is altered, never composed twice.
    const ChaveComposicao nova = ChaveDaTela();
    // An alteration that keeps its key would find itself in the search below and be refused. One
    // that changes the date, shift, ilha or type must find the new key free.
    const bool mesmaChave = estado() == Estado::Alterando && nova.data == chave_.data && nova.periodo == chave_.periodo &&
                            nova.ilha == chave_.ilha && nova.tipoMovimento == chave_.tipoMovimento;
    // ExisteComposicao and ExcluirComposicao take the ilha before the shift, while LocalizarCodigo
    // takes the shift first. Swapped arguments would still compile, because they convert to each
    // other.
    if (!mesmaChave && linha_.ExisteComposicao(gEmpresa, nova.data, nova.ilha, nova.periodo, nova.tipoMovimento))
        return recusa(QStringLiteral("Composição de caixa já cadastrada!"), msk_data);
    return Verificacao::ok();
}

bool movimento_composicao_caixa::GravaRegistro(bool novo)
{
    avisos_.clear();
    // The lock comes before anything is posted or deleted, so that no other workstation works on
    // the compositions at the same time.
    if (!TravaComposicoes()) return false;
    const ChaveComposicao nova = ChaveDaTela();
    const std::vector<LinhaComposicao> linhas = LinhasDaGrade();
    // Uses the old key and the numbers kept by HabilitaCampos, as the grid now shows zeros and
    // perhaps another key. It has to run before GravaComposicao, which moves chave_ to the new
    // key.
    if (!novo) ExcluiLancamentosComposicao(chave_, numerosGuardados_, avisos_);
    LancamentoComposicao lancamento = LancaComposicao(nova, linhas, bomba_);
    avisos_.insert(avisos_.end(), lancamento.avisos.begin(), lancamento.avisos.end());
    // A failed posting does not stop the save: the composition is stored all the same and the user
    // gets this message.
    if (!lancamento.lancou)
        avisos_.push_back({QStringLiteral("Não foi possível integrar com o Caixa!"), QStringLiteral("Erro de Integridade.")});
    // The old rows go before the new ones are stored; with an unchanged key the same kinds would
    // otherwise collide with themselves.
    if (!novo && !linha_.ExcluirComposicao(gEmpresa, chave_.data, chave_.ilha, chave_.periodo, chave_.tipoMovimento)) {
        // With the list empty, MostraFalhaGravacao answers false and shows nothing.
        avisos_.clear();
        return false;
    }
    if (!GravaComposicao(nova, linhas, lancamento.numeros)) return false;
    // By now chave_ is the new key and chaveComposicao_ the last line stored, so linha_ is put on
    // a row that exists.
    linha_.LocalizarCodigo(gEmpresa, chave_.data, chave_.periodo, chave_.ilha, chave_.tipoMovimento, chaveComposicao_);
    return true;
}

bool movimento_composicao_caixa::GravaComposicao(const ChaveComposicao& chave, const std::vector<LinhaComposicao>& linhas,
                                                 const std::vector<int>& numeros)
{
    // Codes stored so far in this save, used to tell two causes of error 3022, a duplicate key,
    // apart. If code 5 is in the grid twice, the first goes in and the second fails with 5 already
    // in the set. If the first 5 fails, the row came from another workstation.
    std::set<int> gravados;
    // The index walks linhas and numeros together, so numeros needs an entry for every line that
    // gets stored.
    for (size_t i = 0; i < linhas.size(); ++i) {
        const LinhaComposicao& l = linhas[i];
        // Lines with no valid code or no amount above zero leave no row behind.
        if (l.codigo <= 0 || l.valor <= Currency{}) continue;
        cMovimentoComposicaoCaixa m;
        m.Empresa = gEmpresa;
        m.Data = chave.data;
        m.Periodo = chave.periodo;
        m.TipoMovimento = chave.tipoMovimento;
        m.NumeroIlha = chave.ilha;
        m.CodigoFuncionario = itemData(dtcboFuncionario);
        m.CodigoComposicao = l.codigo;
        m.Valor = l.valor;
        m.NumeroMovimentoCaixa = numeros[i];
        kvt::db::Passo passo(m.conexao());
        const bool ok = m.Incluir();
        // Taken right after the insert, before closing the step can use the connection again.
        const int erro = m.conexao().lastErrorNumber();
        if (passo.Fecha() && ok) {
            // The remembered key follows each stored line, so after the loop it names the last one
            // that went in.
            chave_ = chave;
            chaveComposicao_ = l.codigo;
            gravados.insert(l.codigo);
            continue;
        }
        // The same kind twice in the grid: its line is refused, and nothing of the save is kept.
        if (erro == 3022 && gravados.count(l.codigo)) {
            // Replaces the messages gathered so far instead of adding to them: what they told
            // about the posting no longer holds when the save is refused.
            avisos_ = {{QStringLiteral("Registro não foi gravado!"), QStringLiteral("Erro Interno")}};
            return false;
        }
        // Another workstation stored this shift meanwhile: nothing of this one is kept.
        if (erro == 3022) {
            avisos_.clear();
            // The message travels in the exception, so the list is emptied first and nothing else
            // is shown for the same failure.
            throw std::runtime_error("Composição de caixa já cadastrada!");
        }
        // The line is not stored: neither is its entry.
        if (numeros[i] > 0 && cMovimentoFinanceiro().ExcluirMovimento(gEmpresa, chave.data, numeros[i]) < 0)
            avisos_.push_back({QStringLiteral("Não foi excluído o movimento do caixa!"), QStringLiteral("Erro de Integridade.")});
        // Any other error costs this line alone: the loop goes on, the remaining lines are stored
        // and the method still returns true.
        avisos_.push_back({QStringLiteral("Registro não foi gravado!"), QStringLiteral("Erro Interno")});
    }
    return true;
}

bool movimento_composicao_caixa::MostraFalhaGravacao()
{
    // Returns true when it had something to tell, so the caller can know whether the user has been
    // given a reason.
    if (avisos_.empty()) return false;
    MostraAvisos();
    return true;
}

// --- Excluir ---------------------------------------------------------------------------------------

bool movimento_composicao_caixa::ConfirmaExclusao()
{
    // LimpaCampos empties the employee number, so 0 here means no composition is on show and there
    // is nothing to ask about.
    if (txt_funcionario->text().toInt() <= 0) return false;
    return ui::MsgBox(QStringLiteral("Deseja excluir estes registros?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                      QStringLiteral("Exclusão de Registros!")) == ui::vbYes;
}

bool movimento_composicao_caixa::ExcluiRegistro()
{
    avisos_.clear();
    if (!TravaComposicoes()) return false;
    if (!linha_.ExcluirComposicao(gEmpresa, chave_.data, chave_.ilha, chave_.periodo, chave_.tipoMovimento)) return false;
    // The rows are deleted first and their entries after, by the numbers still in the grid.
    // Passing false keeps the column as shown. A message left here waits for
    // LocalizaDepoisDeExcluir.
    ExcluiLancamentosComposicao(chave_, GuardaNumerosCaixa(false), avisos_);
    return true;
}

QString movimento_composicao_caixa::MensagemExclusaoRecusada() const { return QStringLiteral("Registros não excluidos!"); }

// --- Posting again ---------------------------------------------------------------------------------

void movimento_composicao_caixa::cmd_novo_KeyPress(int& keyAscii)
{
    if (keyAscii != 16) return;   // Ctrl+P
    keyAscii = 0;
    ui::MsgBox(QStringLiteral("PROCESSAMENTO"));
    ProcessaComposicaoCaixa();
}

void movimento_composicao_caixa::ProcessaComposicaoCaixa()
{
    const QDate& inicio = kInicioReprocessamento;
    // The table has a row for each kind, so DISTINCT brings a shift with five kinds back as a
    // single key.
    const auto chaves = gConexao->AbreRecordset(
        QStringLiteral("SELECT DISTINCT Data, Periodo, [Numero da Ilha], [Tipo do Movimento] FROM Movimento_Composicao_Caixa"
                       " WHERE Empresa = ? AND Data >= ? ORDER BY Data, Periodo, [Numero da Ilha], [Tipo do Movimento]"),
        {gEmpresa, inicio});
    if (chaves.failed()) {
        ui::MsgBox(QStringLiteral("Erro ao processar Composição de Caixa"), ui::vbCritical,
                   QStringLiteral("ProcessaComposicaoCaixa"));
        return;
    }
    if (chaves.count() == 0) {
        ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, kTituloVerificacaoComposicao);
        return;
    }
    std::vector<AvisoLancamento> avisos;
    // Keeps one message per text, so the same problem in fifty shifts ends in one box instead of
    // fifty. The title isn't compared.
    const auto avisa = [&avisos](const AvisoLancamento& a) {
        for (const AvisoLancamento& b : avisos)
            if (b.texto == a.texto) return;
        avisos.push_back(a);
    };
    bool falhou = false;
    for (int k = 0; k < chaves.count() && !falhou; ++k) {
        const ChaveComposicao chave{chaves.at(k, 0).toDate(), chaves.at(k, 1).toInt(), chaves.at(k, 2).toInt(),
                                    chaves.at(k, 3).toInt()};
        // The lines as they stand at their turn, once no other workstation can post or delete
        // beside this one.
        std::vector<LinhaComposicao> linhas;
        LancamentoComposicao l;
        // Tells a posting that was refused from a failure of the database, which ReprocessaTurno
        // alone would not separate for the code below.
        bool naoLancou = false;
        // First half of a turn: takes the lock and then reads the lines, in that order, so that
        // what is read can't change before it is posted.
        const auto rele = [&] {
            if (!TravaComposicoes()) return kvt::records::Registro::Relido::Falhou;
            // The LEFT JOIN keeps a line whose kind is no longer registered; it comes with an
            // empty name.
            const auto rs = gConexao->AbreRecordset(
                QStringLiteral(R"(SELECT m.[Codigo da Composicao], Composicao_Caixa.Nome, m.Valor, m.[Numero do Movimento do Caixa]
  FROM Movimento_Composicao_Caixa m LEFT JOIN Composicao_Caixa ON Composicao_Caixa.Codigo = m.[Codigo da Composicao]
 WHERE m.Empresa = ? AND m.Data = ? AND m.Periodo = ? AND m.[Numero da Ilha] = ? AND m.[Tipo do Movimento] = ?
 ORDER BY m.[Codigo da Composicao])"),
                {gEmpresa, chave.data, chave.periodo, chave.ilha, chave.tipoMovimento});
            if (rs.failed()) return kvt::records::Registro::Relido::Falhou;
            // None left: deleted on another workstation meanwhile.
            if (rs.count() == 0) return kvt::records::Registro::Relido::Ausente;
            for (int r = 0; r < rs.count(); ++r)
                linhas.push_back({rs.at(r, 0).toInt(), rs.at(r, 1).toString(), rs.at(r, 2).toCurrency(), rs.at(r, 3).toInt()});
            return kvt::records::Registro::Relido::Lido;
        };
        // Second half of a turn: posts the lines that rele left in linhas, then writes the new
        // entry numbers back to their rows.
        const auto posta = [&] {
            l = LancaComposicao(chave, linhas, bomba_, true);
            if (!l.lancou) {
                // Nothing posted: the composition keeps its earlier entries.
                naoLancou = true;
                return false;
            }
            bool gravou = true;
            // Updates just the rows whose number changed: with 40 and 41 stored and 40 and 52
            // returned, one UPDATE runs. An UPDATE that reaches no row counts as a failure and
            // stops the loop.
            for (size_t i = 0; gravou && i < linhas.size(); ++i)
                if (l.numeros[i] != linhas[i].numeroMovimentoCaixa)
                    gravou = gConexao->ExecutaSQL(
                                 QStringLiteral("UPDATE Movimento_Composicao_Caixa SET [Numero do Movimento do Caixa] = ?"
                                                " WHERE Empresa = ? AND Data = ? AND Periodo = ? AND [Numero da Ilha] = ?"
                                                " AND [Tipo do Movimento] = ? AND [Codigo da Composicao] = ?"),
                                 {l.numeros[i], gEmpresa, chave.data, chave.periodo, chave.ilha, chave.tipoMovimento,
                                  linhas[i].codigo}) > 0;
            return gravou;
        };
        const kvt::records::Turno turno = kvt::records::ReprocessaTurno(*gConexao, rele, posta);
        if (turno == kvt::records::Turno::Ausente) continue;
        // Must be tested before Falhou: a refused posting is reported and the next shift still
        // gets its turn, while a failure ends the whole run.
        if (naoLancou) {
            avisa({QStringLiteral("Não foi possível incluir este registro no Caixa!"), QStringLiteral("Erro de Integridade.")});
            continue;
        }
        if (turno == kvt::records::Turno::Falhou) {
            falhou = true;
            break;
        }
        // Messages of a posting are kept once its turn has gone through.
        for (const AvisoLancamento& a : l.avisos) avisa(a);
    }
    // The boxes wait until the loop is over, so none of them holds up the run halfway, and they
    // appear even if it failed.
    for (const AvisoLancamento& a : avisos) ui::MsgBox(a.texto, ui::vbInformation, a.titulo);
    if (falhou) {
        ui::MsgBox(QStringLiteral("Erro ao processar Composição de Caixa"), ui::vbCritical,
                   QStringLiteral("ProcessaComposicaoCaixa"));
        return;
    }
    // The entry numbers on show may have changed, so the remembered composition is read and
    // displayed again.
    if (linha_.LocalizarCodigo(gEmpresa, chave_.data, chave_.periodo, chave_.ilha, chave_.tipoMovimento, chaveComposicao_))
        registroCarregado(true);
    ui::MsgBox(QStringLiteral("Processamento Concluído!"));
}

// --- The grid's editors ----------------------------------------------------------------------------

void movimento_composicao_caixa::fgd_composicao_caixa_Click()
{
    // A single click marks the cell and hides the editors; opening one takes a double click or a
    // key. The column after ColValor holds the entry number and is not for typing.
    const int c = fgd_composicao_caixa->currentColumn();
    if (!frm_dados->isEnabled() || c > ColValor || c < 0) return;
    linhaEdicao_ = fgd_composicao_caixa->currentRow();
    colunaEdicao_ = c;
    txt_celula->setVisible(false);
    dtcbo_composicao_celula->setVisible(false);
    abertoPorPonteiro_ = true;
}

void movimento_composicao_caixa::fgd_composicao_caixa_DblClick()
{
    if (!frm_dados->isEnabled()) return;
    abertoPorPonteiro_ = true;
    const int c = fgd_composicao_caixa->currentColumn();
    // Code and amount are typed in the text box and the name is picked from the list; the entry
    // number has no editor.
    if (c == ColCodigo || c == ColValor) EditaCelula(QString(), false);
    else if (c == ColNome) EditaCelulaComposicao();
}

void movimento_composicao_caixa::fgd_composicao_caixa_KeyPress(int& keyAscii)
{
    if (!frm_dados->isEnabled() || fgd_composicao_caixa->currentRow() < 0) return;
    const int c = fgd_composicao_caixa->currentColumn();
    abertoPorPonteiro_ = true;
    if (keyAscii == 27) {
        keyAscii = 0;
        FechaEdicaoCelula();
        return;
    }
    if (keyAscii == 13) {
        keyAscii = 0;
        if (c == ColCodigo || c == ColValor) EditaCelula(QString(), false);
        else if (c == ColNome) EditaCelulaComposicao();
        return;
    }
    if (keyAscii < 32 || keyAscii > 255) return;
    // A typed character opens the editor with the caret at its end. If the text were selected as
    // with Enter or a double click, typing 1 and then 2 would leave 2 instead of 12.
    abertoPorPonteiro_ = false;
    const QString caractere = QString(QChar(keyAscii));
    // EditaCelula puts the character in the box itself, so the key must not be handled again.
    keyAscii = 0;
    if (c == ColCodigo || c == ColValor) EditaCelula(caractere, true);
    else if (c == ColNome) EditaCelulaComposicao();
}

// Opens the text box over the current cell, with the text of the cell or, if substitui, just
// inicio. abrindo_ blocks a second opening while the focus change runs its handlers.
void movimento_composicao_caixa::EditaCelula(const QString& inicio, bool substitui)
{
    if (abrindo_) return;
    abrindo_ = true;
    linhaEdicao_ = fgd_composicao_caixa->currentRow();
    colunaEdicao_ = fgd_composicao_caixa->currentColumn();
    txt_celula->setMaxLength(colunaEdicao_ == ColCodigo ? 4 : 10);
    // The text is set before the focus moves, because txt_celula_GotFocus rewrites an amount and
    // places the caret on what it finds.
    txt_celula->setText(substitui ? inicio : Celula(linhaEdicao_, colunaEdicao_));
    // The flag comes before PosicionaEditores, which shows just an editor whose flag is on.
    editandoCelula_ = true;
    PosicionaEditores();
    txt_celula->raise();
    txt_celula->setFocus();
    abrindo_ = false;
}

// Opens the list over the name column, with the kind of the line already selected, or nothing
// selected if the line has no code.
void movimento_composicao_caixa::EditaCelulaComposicao()
{
    if (abrindo_) return;
    abrindo_ = true;
    linhaEdicao_ = fgd_composicao_caixa->currentRow();
    colunaEdicao_ = ColNome;
    const int codigo = SomenteNumeros(Celula(linhaEdicao_, ColCodigo)).toInt();
    dtcbo_composicao_celula->setCurrentIndex(codigo > 0 ? dtcbo_composicao_celula->findData(codigo) : -1);
    editandoLista_ = true;
    PosicionaEditores();
    dtcbo_composicao_celula->raise();
    dtcbo_composicao_celula->setFocus();
    abrindo_ = false;
}

void movimento_composicao_caixa::PosicionaEditores()
{
    // Runs on each scroll as well, also before any cell has been chosen for editing.
    if (linhaEdicao_ < 0 || colunaEdicao_ < 0) return;
    const QRect celula =
        fgd_composicao_caixa->visualRect(fgd_composicao_caixa->model()->index(linhaEdicao_, colunaEdicao_));
    // A cell that is partly in view still counts as visible.
    const bool visivel = !celula.isEmpty() && fgd_composicao_caixa->viewport()->rect().intersects(celula);
    if (editandoCelula_) {
        if (!visivel) {
            txt_celula->setVisible(false);
            return;
        }
        // One pixel more on each side lets the box cover the grid lines around the cell.
        txt_celula->setGeometry(celula.adjusted(-1, -1, 1, 1));
        txt_celula->setVisible(true);
    }
    if (editandoLista_ && visivel) {
        dtcbo_composicao_celula->setGeometry(celula.adjusted(-1, 0, 1, 0));
        dtcbo_composicao_celula->setVisible(true);
    }
}

void movimento_composicao_caixa::txt_celula_GotFocus()
{
    if (colunaEdicao_ == ColValor) {
        // The amount as a plain number, without thousands separators.
        QString plano = ConverteValor(txt_celula->text()).toPlainString();
        // The decimal sign becomes a comma, the one txt_celula_KeyPress lets through when it turns
        // a typed dot into a comma.
        plano.replace(u'.', u',');
        txt_celula->setText(plano);
    }
    if (abertoPorPonteiro_) txt_celula->selectAll();
    else txt_celula->end(false);
}

void movimento_composicao_caixa::txt_celula_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        // Enter writes nothing itself: moving the focus sets off txt_celula_LostFocus, which
        // checks the text and stores it.
        fgd_composicao_caixa->setFocus();
        return;
    }
    if (keyAscii == 27) {
        keyAscii = 0;
        // Cleared before the focus moves, so txt_celula_LostFocus returns at once and the cell
        // keeps its earlier content.
        editandoCelula_ = false;
        txt_celula->setVisible(false);
        fgd_composicao_caixa->setFocus();
        return;
    }
    if (colunaEdicao_ == ColCodigo) {
        FiltraTeclaNumero(keyAscii);
    } else {
        if (keyAscii == '.') keyAscii = ',';
        FiltraTeclaDecimal(keyAscii);
    }
}

// Copies the box to the cell if an edit was open, and closes it either way. The text goes in as it
// stands, so the callers put the checked and formatted version in the box first.
void movimento_composicao_caixa::FechaEdicaoCelula()
{
    const bool estava = editandoCelula_;
    txt_celula->setVisible(false);
    editandoCelula_ = false;
    if (estava) EscreveCelula(linhaEdicao_, colunaEdicao_, txt_celula->text());
}

// Goes one column right until ColValor, and from there down to the amount of the next line. On the
// last line a blank one is added first: with five lines, leaving the amount in row 4 creates row 5
// and moves there.
void movimento_composicao_caixa::AvancaCelula()
{
    if (colunaEdicao_ < ColValor) {
        fgd_composicao_caixa->setCurrentCell(linhaEdicao_, colunaEdicao_ + 1);
    } else {
        if (linhaEdicao_ >= fgd_composicao_caixa->rowCount() - 1) AdicionaLinha({});
        fgd_composicao_caixa->setCurrentCell(linhaEdicao_ + 1, ColValor);
    }
    fgd_composicao_caixa->setFocus();
}

void movimento_composicao_caixa::txt_celula_LostFocus()
{
    // Handles four outcomes for a code: a known one fills the name and goes to the amount, an
    // unknown one is dropped with a message, 0 empties the line, and empty text moves to the next
    // column. An amount is formatted, added to the total and followed by the next line.
    if (!editandoCelula_) return;
    const QString texto = txt_celula->text().trimmed();
    if (colunaEdicao_ == ColCodigo) {
        const int codigo = texto.toInt();
        if (codigo > 0) {
            cComposicaoCaixa k;
            if (!k.LocalizarCodigo(codigo)) {
                // The edit is over before the message opens, so the rejected code can't be written
                // by a later close and the cell keeps what it had.
                editandoCelula_ = false;
                txt_celula->setVisible(false);
                ui::MsgBox(QStringLiteral("Composição de Caixa não cadastrada!"), ui::vbInformation,
                           QStringLiteral("Validação Incorreta!"));
                fgd_composicao_caixa->setFocus();
                return;
            }
            // Writes the number without leading zeros: 007 becomes 7.
            txt_celula->setText(QString::number(codigo));
            FechaEdicaoCelula();
            EscreveCelula(linhaEdicao_, ColNome, k.Nome);
            fgd_composicao_caixa->setCurrentCell(linhaEdicao_, ColValor);
            fgd_composicao_caixa->setFocus();
            return;
        }
        FechaEdicaoCelula();
        if (!texto.isEmpty()) {
            // A code 0 takes the line away.
            for (int c : {ColCodigo, ColNome, ColValor}) EscreveCelula(linhaEdicao_, c, QString());
            // The row stays in the grid, but without a code SomaTotal and LinhasDaGrade pass over
            // it.
            SomaTotal();
            cmd_ok->setFocus();
            return;
        }
        AvancaCelula();
        return;
    }
    // The amount as the box reads it: a text that is no amount ("12,3,5") is none.
    const Currency valor = kvt::shell::ValorDaCaixa(txt_celula).value_or(Currency{});
    // Zero, a negative or an unreadable amount is written as 0,00, and GravaComposicao later skips
    // such a line.
    txt_celula->setText(valor > Currency{} ? Format(valor, QStringLiteral("##,###,##0.00")) : QStringLiteral("0,00"));
    FechaEdicaoCelula();
    SomaTotal();
    AvancaCelula();
}

void movimento_composicao_caixa::dtcbo_composicao_celula_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        fgd_composicao_caixa->setFocus();
    } else if (keyAscii == 27) {
        keyAscii = 0;
        // Same rule as in the text box: with the flag off, the lost focus leaves the line
        // unchanged.
        editandoLista_ = false;
        dtcbo_composicao_celula->setVisible(false);
        fgd_composicao_caixa->setFocus();
    }
}

void movimento_composicao_caixa::dtcbo_composicao_celula_LostFocus()
{
    if (!editandoLista_) return;
    // Cleared first, so the focus changes caused by the steps below can't run this handler's work
    // twice.
    editandoLista_ = false;
    // Leaving the list without a choice is taken as the end of typing and leads to the Ok button.
    if (dtcbo_composicao_celula->currentIndex() < 0) {
        dtcbo_composicao_celula->setVisible(false);
        cmd_ok->setFocus();
        return;
    }
    cComposicaoCaixa k;
    // Looked up again because the list was filled when the screen was built, and the kind may have
    // been deleted since.
    if (!k.LocalizarCodigo(itemData(dtcbo_composicao_celula))) {
        ui::MsgBox(QStringLiteral("Composicao de caixa não cadastrada!"), ui::vbInformation,
                   QStringLiteral("Validação Incorreta!"));
        fgd_composicao_caixa->setFocus();
        return;
    }
    // Written without grouping, unlike the lines loaded from the database; SomenteNumeros reads
    // both forms alike.
    EscreveCelula(linhaEdicao_, ColCodigo, Format(k.Codigo, QStringLiteral("###0")));
    EscreveCelula(linhaEdicao_, ColNome, k.Nome);
    dtcbo_composicao_celula->setVisible(false);
    fgd_composicao_caixa->setCurrentCell(linhaEdicao_, ColValor);
    fgd_composicao_caixa->setFocus();
}

}  // namespace kvt::cash
