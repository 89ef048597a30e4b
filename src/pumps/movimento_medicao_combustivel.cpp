/*
 * Shows and edits fuel readings one date at a time, for tanks measured in litres, tanks measured
 * with a ruler, or nozzle totalizers; one dialog class serves the three, and two flags set at
 * construction choose the columns and the record class. chaveData_ names the stored date on show:
 * a search sets it, MostraData copies it into the date box, and CarregaMedicao reads the box to
 * fill the grid and lock it. Novo and Alterar unlock it, one floating box edits the cells, and
 * cmd_ok_Click gathers the grid into records, saves them and searches the key again.
 */
#include "pumps/movimento_medicao_combustivel.h"

#include "pumps/bombas_comum.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/typed_amount.h"
#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "records/cCombustivel.h"
#include "records/cConversaoMedicaoCombustivel.h"
#include "records/cLivroLmc.h"
#include "records/cTanqueCombustivel.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace kvt::pumps {

using kvt::Currency;
using kvt::shell::Botao;
namespace ui = kvt::ui;

namespace {

const QString kLitrosTanque = QStringLiteral("##,###,##0.00");

// The date box's date, also while it is being typed without its slashes.
QDate DataDoCampo(const QLineEdit* campo) { return LeData(FormataData(campo->text().trimmed())); }

// largura is divided by 15 in ResetaGrade, so 1500 becomes 100 pixels. The position of an entry is
// the grid column itself: CarregaMedicao, CarregaTanques and GravaMedicao address the cells by
// number and must change with the table.
struct ColunaGrade {
    const char* titulo;
    int largura;
    Qt::Alignment alinhamento;
    int tamanho;   // characters the edit box takes; 0: not edited
};

// The ruler reading takes column 2 and pushes the litres to 3, the discount to 4 and the notes to
// 5 to 7. The litres have size 0 because LitrosDaRegua fills them.
const ColunaGrade kColunasRegua[] = {
    {"Tanque", 500, Qt::AlignRight | Qt::AlignVCenter, 0},
    {"Combustível", 1500, Qt::AlignLeft | Qt::AlignVCenter, 0},
    {"Medida da Regua  ", 900, Qt::AlignRight | Qt::AlignVCenter, 10},
    {"Quantidade em Litros  ", 900, Qt::AlignRight | Qt::AlignVCenter, 0},
    {"Desconto do Dia Anterior", 1000, Qt::AlignRight | Qt::AlignVCenter, 10},
    {"Observação Linha 1", 2900, Qt::AlignLeft | Qt::AlignVCenter, 40},
    {"Observação Linha 2", 2900, Qt::AlignLeft | Qt::AlignVCenter, 40},
    {"Observação Linha 3", 2900, Qt::AlignLeft | Qt::AlignVCenter, 40},
};

const ColunaGrade kColunasEncerrante[] = {
    {"Encerrante", 500, Qt::AlignRight | Qt::AlignVCenter, 20},
};

const ColunaGrade kColunas[] = {
    {"Tanque", 500, Qt::AlignRight | Qt::AlignVCenter, 0},
    {"Combustível", 1500, Qt::AlignLeft | Qt::AlignVCenter, 0},
    {"Quantidade em Litros  ", 900, Qt::AlignRight | Qt::AlignVCenter, 20},
    {"Desconto do Dia Anterior", 1000, Qt::AlignRight | Qt::AlignVCenter, 10},
    {"Observação Linha 1", 2900, Qt::AlignLeft | Qt::AlignVCenter, 40},
    {"Observação Linha 2", 2900, Qt::AlignLeft | Qt::AlignVCenter, 40},
    {"Observação Linha 3", 2900, Qt::AlignLeft | Qt::AlignVCenter, 40},
};

}  // namespace

// regua_ and encerrante_ are fixed here and cannot both be true; with both false the window takes
// litres. The widgets are built first, then the events are wired, and the empty grid comes last
// because it needs the edit box too.
movimento_medicao_combustivel::movimento_medicao_combustivel(Medida medida, QWidget* parent)
    : QDialog(parent), regua_(medida == Medida::Regua), encerrante_(medida == Medida::Encerrante)
{
    switch (medida) {
    case Medida::Litros:
        setObjectName(QStringLiteral("movimento_medicao_combustivel"));
        setWindowTitle(QStringLiteral("Medição dos Combustíveis (Abertura)"));
        break;
    case Medida::Regua:
        setObjectName(QStringLiteral("MovimentoMedicaoCombustivelRegua"));
        setWindowTitle(QStringLiteral("Medição dos Combustíveis pela Régua (Abertura)"));
        break;
    case Medida::Encerrante:
        setObjectName(QStringLiteral("MovEncerranteAtual"));
        setWindowTitle(QStringLiteral("Movimento do Encerrante Atual"));
        break;
    }
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    txtData = new QLineEdit(frm_dados);
    txtData->setObjectName(QStringLiteral("txtData"));
    fgd_dados = new QTableWidget(frm_dados);
    fgd_dados->setObjectName(QStringLiteral("fgd_dados"));
    // The grid's own editors are off: typing goes through txt_celula, which converts the text
    // before it reaches the cell.
    fgd_dados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgd_dados->setSelectionMode(QAbstractItemView::SingleSelection);
    // The readings are numbered by row; the measurements show their tank.
    fgd_dados->verticalHeader()->setVisible(encerrante_);
    if (encerrante_) fgd_dados->horizontalHeader()->setStretchLastSection(true);
    fgd_dados->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    kvt::shell::PreparaGrade(fgd_dados);
    // A child of the viewport, so the rectangles visualRect gives can be used as its position
    // without conversion.
    txt_celula = new QLineEdit(fgd_dados->viewport());
    txt_celula->setObjectName(QStringLiteral("txt_celula"));
    txt_celula->setVisible(false);
    cmd_transfere_dados_lmc = Botao(frm_dados, "cmd_transfere_dados_lmc", QStringLiteral("&Transfere p/ LMC"));
    auto* dados = new QVBoxLayout(frm_dados);
    auto* topo = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("&Data da Medição"), frm_dados);
    rotulo->setBuddy(txtData);
    topo->addWidget(rotulo);
    topo->addWidget(txtData);
    if (encerrante_) {
        // Created only for the totalizer window. Form_Load, cmd_novo_Click and cmd_ok_Click serve
        // all three windows and test the pointer; CarregaEncerrantes and GravaEncerrantes run only
        // in this one and use it directly.
        cbo_periodo = new QComboBox(frm_dados);
        cbo_periodo->setObjectName(QStringLiteral("cbo_periodo"));
        auto* periodo = new QLabel(QStringLiteral("&Período"), frm_dados);
        periodo->setBuddy(cbo_periodo);
        topo->addWidget(periodo);
        topo->addWidget(cbo_periodo);
    }
    topo->addStretch();
    topo->addWidget(cmd_transfere_dados_lmc);
    dados->addLayout(topo);
    dados->addWidget(fgd_dados, 1);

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
    auto* botoes = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, frm_move, cmd_ok,
                                                      cmd_cancelar, cmd_sair}) {
        botoes->addWidget(w);
        // The states hide and show buttons; keeping the room of a hidden one stops the others from
        // moving under the mouse.
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }
    QSizePolicy politica = cmd_transfere_dados_lmc->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    cmd_transfere_dados_lmc->setSizePolicy(politica);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(frm_dados, 1);
    raiz->addLayout(botoes);
    resize(900, 420);

    // The edit box follows its cell when the grid scrolls, and hides when the cell leaves the view.
    for (QScrollBar* barra : {fgd_dados->horizontalScrollBar(), fgd_dados->verticalScrollBar()})
        connect(barra, &QScrollBar::valueChanged, this, [this] { PosicionaEditor(); });

    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(txtData, [this] { txtData_GotFocus(); })
        .keyPress(txtData, [this](int& k) { txtData_KeyPress(k); })
        .lostFocus(txtData, [this] { txtData_LostFocus(); })
        .click(fgd_dados, [this] { fgd_dados_Click(); })
        .dblClick(fgd_dados, [this] { fgd_dados_DblClick(); })
        .keyPress(fgd_dados, [this](int& k) { fgd_dados_KeyPress(k); })
        .gotFocus(txt_celula, [this] { txt_celula_GotFocus(); })
        .keyPress(txt_celula, [this](int& k) { txt_celula_KeyPress(k); })
        .lostFocus(txt_celula, [this] { txt_celula_LostFocus(); })
        .click(cmd_novo, [this] { cmd_novo_Click(); })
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
        .click(cmd_transfere_dados_lmc, [this] { cmd_transfere_dados_lmc_Click(); });
    ResetaGrade();
}

int movimento_medicao_combustivel::colunas() const { return encerrante_ ? 1 : regua_ ? 8 : 7; }

// The same columns have a size above 0 in the column tables: 2 to 6 for litres, 2 and 4 to 7 for
// the ruler, 0 for the totalizers. EditaCelula takes that size as the longest text, so both must
// change together.
bool movimento_medicao_combustivel::editavel(int coluna) const
{
    if (encerrante_) return coluna == 0;
    return coluna >= 2 && coluna < colunas() && !(regua_ && coluna == 3);
}

// Two searches make the value: the tank gives its capacity, the row of the conversion table for
// that centimetre gives the litres, and the capacity picks the column. A tank of 15000 at 120 cm
// takes MedicaoTanque15 of row 120. An unknown tank, a missing row or another capacity gives zero,
// with no message.
Currency movimento_medicao_combustivel::LitrosDaRegua(int empresa, int tanque, int centimetros)
{
    cTanqueCombustivel t;
    if (!t.LocalizarCodigo(empresa, tanque)) return {};
    cConversaoMedicaoCombustivel c;
    if (!c.LocalizarCodigo(empresa, centimetros)) return {};
    switch (t.Capacidade) {
    case 10000: return c.MedicaoTanque10;
    case 15000: return c.MedicaoTanque15;
    case 20000: return c.MedicaoTanque20;
    case 30000: return c.MedicaoTanque30;
    default: return {};
    }
}

// The user name L.M.C. selects the separate LMC table. tabela_ goes both to med_ and into the SQL
// built in this class, so searching, loading and saving stay on one table; the totalizer readings
// do not use it.
void movimento_medicao_combustivel::Form_Load()
{
    CentralizaForm(this);
    if (gNomeUsuario == u"L.M.C.") {
        tabela_ = QStringLiteral("MedicaoCombustivelLMC");
        setWindowTitle(windowTitle() + QStringLiteral(" - LMC"));
    } else {
        tabela_ = QStringLiteral("MedicaoCombustivel");
    }
    med_.setTabela(tabela_);
    if (cbo_periodo) {
        for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
        // Qt selects the first item added to an empty box. Clearing that makes cmd_ok_Click ask
        // for a period instead of taking 1 unnoticed.
        cbo_periodo->setCurrentIndex(-1);
    }
}

// This and the following searches hide which record class the window works with. A hit leaves its
// record in enc_ or med_, from where DataAchada takes the date.
bool movimento_medicao_combustivel::LocalizaUltimo()
{
    return encerrante_ ? enc_.LocalizarUltimo(gEmpresa) : med_.LocalizarUltimo(gEmpresa);
}

bool movimento_medicao_combustivel::LocalizaPrimeiro()
{
    // The current company's first date: the moves never leave it.
    return encerrante_ ? enc_.LocalizarPrimeiro(gEmpresa) : med_.LocalizarPrimeiro(gEmpresa);
}

bool movimento_medicao_combustivel::LocalizaAnterior()
{
    return encerrante_ ? enc_.LocalizarAnterior(gEmpresa, chaveData_) : med_.LocalizarAnterior(gEmpresa, chaveData_);
}

bool movimento_medicao_combustivel::LocalizaProximo()
{
    return encerrante_ ? enc_.LocalizarProximo(gEmpresa, chaveData_) : med_.LocalizarProximo(gEmpresa, chaveData_);
}

// Totalizer readings are found by company and date alone; a measurement also needs chaveTanque_,
// which has to be a tank stored on that date. Loading and saving therefore set the tank along with
// the date.
bool movimento_medicao_combustivel::LocalizaChave()
{
    return encerrante_ ? enc_.LocalizarCodigo(gEmpresa, chaveData_) : med_.LocalizarCodigo(gEmpresa, chaveData_, chaveTanque_);
}

bool movimento_medicao_combustivel::ExcluiData(const QDate& data)
{
    return encerrante_ ? enc_.Excluir(gEmpresa, data) : med_.Excluir(gEmpresa, data);
}

QDate movimento_medicao_combustivel::DataAchada() const { return encerrante_ ? enc_.Data : med_.Data; }

// Coming back to the window with the company unchanged leaves everything as it was, so an entry
// half typed survives a visit to another window. A change of company starts over at that company's
// last date.
void movimento_medicao_combustivel::Form_Activate()
{
    GravaAuditoria(1, objectName(), 1);
    if (desativada_ && empresaAtiva_ == gEmpresa) {
        desativada_ = false;
        return;
    }
    desativada_ = false;
    modo_ = Navegando;
    empresaAtiva_ = gEmpresa;
    // Everything is switched off first; what follows turns on either the navigation or, for a
    // company with no readings, only Novo and Sair.
    EstadoEdicao();
    if (LocalizaUltimo()) {
        chaveData_ = DataAchada();
        // The order matters: CarregaMedicao takes the date from the box MostraData fills, and
        // VerificaLiberacaoLmc may switch off buttons that EstadoNavegacao has just enabled.
        MostraData();
        CarregaMedicao();
        EstadoNavegacao();
        VerificaLiberacaoLmc();
    } else {
        cmd_novo->setEnabled(true);
        cmd_sair->setEnabled(true);
    }
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
}

void movimento_medicao_combustivel::Form_Deactivate() { desativada_ = true; }

void movimento_medicao_combustivel::Form_Unload(int&) { GravaAuditoria(1, objectName(), 11); }

void movimento_medicao_combustivel::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void movimento_medicao_combustivel::Form_KeyDown(int& keyCode, int shift)
{
    TeclaMovimento(keyCode, shift, modo_ == Navegando,
                   {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo,
                    cmd_ok, cmd_cancelar});
}

// States ------------------------------------------------------------------------------------------------

void movimento_medicao_combustivel::EstadoNavegacao()
{
    // Alterar and Excluir are enabled here for every user; the callers that show a date follow
    // with VerificaLiberacaoLmc, which can take them back.
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_sair}) b->setEnabled(true);
    cmd_alterar->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cmd_ok, cmd_cancelar, cmd_transfere_dados_lmc}) w->setVisible(false);
    frm_move->setVisible(true);
}

// A common base for editing and for the empty screen: the main buttons off, Ok and Cancelar
// hidden. cmd_novo_Click and cmd_alterar_Click then show Ok and Cancelar, while the paths that
// find no date enable Novo and Sair; without that step the user would have no way on.
void movimento_medicao_combustivel::EstadoEdicao()
{
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_sair}) b->setEnabled(false);
    frm_move->setVisible(false);
    cmd_ok->setVisible(false);
    cmd_cancelar->setVisible(false);
    cmd_transfere_dados_lmc->setVisible(gNomeUsuario == u"L.M.C.");
    frm_dados->setEnabled(true);
}

// Applies to the L.M.C. user only. The day before the measurement decides: readings of 10/05 can
// be changed while the answer for 09/05 is NAO. Needs chaveData_ set and must run after
// EstadoNavegacao.
void movimento_medicao_combustivel::VerificaLiberacaoLmc()
{
    if (gNomeUsuario != u"L.M.C.") return;
    cLivroLmc livro;
    const bool aberto = livro.BuscaLiberacaoLmc(gEmpresa, QStringLiteral("**"), chaveData_.addDays(-1)) == u"NAO";
    cmd_alterar->setEnabled(aberto);
    cmd_excluir->setEnabled(aberto);
}

// The grid ------------------------------------------------------------------------------------------------

void movimento_medicao_combustivel::ResetaGrade()
{
    txt_celula->setVisible(false);
    // With this off, PosicionaEditor and txt_celula_LostFocus return at once, so a later scroll or
    // loss of focus cannot bring the box back or write into rows that are gone.
    editando_ = false;
    fgd_dados->clear();
    fgd_dados->setRowCount(0);
    const ColunaGrade* cols = encerrante_ ? kColunasEncerrante : regua_ ? kColunasRegua : kColunas;
    fgd_dados->setColumnCount(colunas());
    for (int c = 0; c < colunas(); ++c) {
        auto* h = new QTableWidgetItem(QString::fromUtf8(cols[c].titulo));
        fgd_dados->setHorizontalHeaderItem(c, h);
        fgd_dados->setColumnWidth(c, cols[c].largura / 15);
    }
    kvt::shell::AjustaGrade(fgd_dados);
}

void movimento_medicao_combustivel::MostraData()
{
    med_.Data = chaveData_;
    txtData->setText(TextoData(chaveData_));
    frm_dados->setEnabled(true);
}

// Rebuilds the grid from the stored rows of the date in the box and ends with the frame disabled:
// the screen is then for reading, until cmd_novo_Click or cmd_alterar_Click enables the frame
// again. The grid is hidden meanwhile so that it is not drawn row by row.
void movimento_medicao_combustivel::CarregaMedicao()
{
    if (encerrante_) {
        CarregaEncerrantes();
        return;
    }
    ResetaGrade();
    fgd_dados->setVisible(false);
    // The table name is joined to the text because a parameter can stand only for a value. The
    // join on the fuel code means that a row appears only if its fuel is registered for the same
    // company.
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT c.Nome, m.[Numero do Tanque], m.[Tipo de Combustivel], m.Quantidade, m.[Observacao 1], "
                       "m.[Observacao 2], m.[Observacao 3], m.[Desconto Dia Anterior], m.[Medida da Regua] FROM [") +
            tabela_ +
            QStringLiteral("] m, Combustivel c WHERE m.Empresa = ? AND m.Data = ? AND c.Empresa = ? AND c.Codigo = "
                           "m.[Tipo de Combustivel] ORDER BY m.[Numero do Tanque], m.[Tipo de Combustivel]"),
        {gEmpresa, DataDoCampo(txtData), gEmpresa});
    fgd_dados->setRowCount(rs.count());
    const ColunaGrade* cols = regua_ ? kColunasRegua : kColunas;
    const QString f = QStringLiteral("###,##0.00");
    for (int r = 0; r < rs.count(); ++r) {
        // The list follows the column tables: tank, fuel, the ruler reading if there is one,
        // litres, discount, three notes. That makes 7 or 8 texts, as colunas() says; a shorter
        // list would be read past its end.
        QStringList celulas{rs.at(r, 1).toString(), rs.at(r, 0).toString()};
        if (regua_) celulas << Format(rs.at(r, 8).toCurrency(), f);
        celulas << Format(rs.at(r, 3).toCurrency(), f) << Format(rs.at(r, 7).toCurrency(), f) << rs.at(r, 4).toString()
                << rs.at(r, 5).toString() << rs.at(r, 6).toString();
        for (int c = 0; c < colunas(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            item->setTextAlignment(cols[c].alinhamento);
            fgd_dados->setItem(r, c, item);
        }
        // After the loop the key holds the last tank of the date, so LocalizaChave finds a stored
        // row. With no rows it keeps its former value.
        chaveTanque_ = rs.at(r, 1).toInt();
    }
    kvt::shell::AjustaGrade(fgd_dados);
    if (rs.count() > 0) fgd_dados->setCurrentCell(0, 3);
    fgd_dados->setVisible(true);
    frm_dados->setEnabled(false);
}

void movimento_medicao_combustivel::CarregaEncerrantes()
{
    ResetaGrade();
    fgd_dados->setVisible(false);
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Encerrante, Data, Periodo FROM MovimentoEncerranteAtual WHERE Empresa = ? AND Data = ? "
                       "ORDER BY Data, Periodo, Ordem"),
        {gEmpresa, DataDoCampo(txtData)});
    fgd_dados->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        auto* item = new QTableWidgetItem(Format(rs.at(r, 0).toCurrency(), kLitrosTanque));
        item->setTextAlignment(kColunasEncerrante[0].alinhamento);
        fgd_dados->setItem(r, 0, item);
    }
    kvt::shell::AjustaGrade(fgd_dados);
    // The period of the date's first readings.
    if (rs.count() > 0) {
        cbo_periodo->setCurrentIndex(cbo_periodo->findData(rs.at(0, 2).toInt()));
        fgd_dados->setCurrentCell(0, 0);
    }
    fgd_dados->setVisible(true);
    frm_dados->setEnabled(false);
}

void movimento_medicao_combustivel::CarregaTanques()
{
    // Does nothing on a grid that has rows, so cmd_novo_Click empties it first.
    if (fgd_dados->rowCount() > 0) return;
    if (encerrante_) {
        // One reading per nozzle of the company, left empty: a row left empty is not saved.
        const kvt::db::Recordset rs =
            gConexao->AbreRecordset(QStringLiteral("SELECT Codigo FROM Bomba WHERE Empresa = ? ORDER BY Codigo"), {gEmpresa});
        fgd_dados->setRowCount(rs.count());
        for (int r = 0; r < rs.count(); ++r) {
            auto* item = new QTableWidgetItem(QString());
            item->setTextAlignment(kColunasEncerrante[0].alinhamento);
            fgd_dados->setItem(r, 0, item);
        }
        kvt::shell::AjustaGrade(fgd_dados);
        txt_celula->setVisible(false);
        if (rs.count() > 0) fgd_dados->setCurrentCell(0, 0);
        return;
    }
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT t.[Numero do Tanque], c.Nome FROM Tanque_Combustivel t, Combustivel c WHERE t.Empresa = ? AND "
                       "c.Empresa = ? AND c.Codigo = t.[Tipo de Combustivel] ORDER BY t.[Numero do Tanque]"),
        {gEmpresa, gEmpresa});
    fgd_dados->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        // Measurement rows start with zeros rather than blanks, and GravaMedicao does not skip a
        // row for being zero, so a tank left untouched is saved with 0. The tank number is written
        // with a thousands separator, which the readers of column 0 must allow for.
        QStringList celulas{Format(rs.at(r, 0).toInt(), QStringLiteral("#,##0")), rs.at(r, 1).toString(), QStringLiteral("0"),
                            QStringLiteral("0")};
        if (regua_) celulas << QStringLiteral("0");
        celulas << QString() << QString() << QString();
        const ColunaGrade* cols = regua_ ? kColunasRegua : kColunas;
        for (int c = 0; c < colunas(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            item->setTextAlignment(cols[c].alinhamento);
            fgd_dados->setItem(r, c, item);
        }
    }
    kvt::shell::AjustaGrade(fgd_dados);
    txt_celula->setVisible(false);
    if (rs.count() > 0) fgd_dados->setCurrentCell(0, 2);
}

// A single click only notes the cell and closes the edit box; the box opens by double click, Enter
// or typing. Column 3 of the ruler window is passed over since its litres are calculated.
void movimento_medicao_combustivel::fgd_dados_Click()
{
    if (!frm_dados->isEnabled() || fgd_dados->currentColumn() < (encerrante_ ? 0 : 1)) return;
    if (regua_ && fgd_dados->currentColumn() == 3) return;
    linhaEdicao_ = fgd_dados->currentRow();
    colunaEdicao_ = fgd_dados->currentColumn();
    txt_celula->setVisible(false);
    editando_ = false;
}

void movimento_medicao_combustivel::fgd_dados_DblClick()
{
    if (!frm_dados->isEnabled() || !editavel(fgd_dados->currentColumn())) return;
    EditaCelula(QString(), false);
}

// Enter opens the cell with its present text, a printable character opens it with that character
// in place of the text. keyAscii is set to 0 so the key is not handled a second time.
void movimento_medicao_combustivel::fgd_dados_KeyPress(int& keyAscii)
{
    if (!frm_dados->isEnabled() || !editavel(fgd_dados->currentColumn())) return;
    if (keyAscii == 13) {
        keyAscii = 0;
        EditaCelula(QString(), false);
    } else if (keyAscii >= 32 && keyAscii <= 255) {
        const QString caractere = QString(QChar(keyAscii));
        keyAscii = 0;
        EditaCelula(caractere, true);
    }
}

// linhaEdicao_ and colunaEdicao_ fix the cell being edited, so the text returns to it even if the
// grid's current cell has moved. abrindo_ refuses a second call while the focus is changing hands.
void movimento_medicao_combustivel::EditaCelula(const QString& inicio, bool substitui)
{
    if (abrindo_ || fgd_dados->currentRow() < 0) return;
    abrindo_ = true;
    linhaEdicao_ = fgd_dados->currentRow();
    colunaEdicao_ = fgd_dados->currentColumn();
    const QTableWidgetItem* item = fgd_dados->item(linhaEdicao_, colunaEdicao_);
    txt_celula->setMaxLength((encerrante_ ? kColunasEncerrante : regua_ ? kColunasRegua : kColunas)[colunaEdicao_].tamanho);
    txt_celula->setText(substitui ? inicio : (item ? item->text() : QString()));
    // Set before PosicionaEditor, which returns at once without it and is the step that makes the
    // box visible.
    editando_ = true;
    PosicionaEditor();
    txt_celula->raise();
    txt_celula->setFocus();
    abrindo_ = false;
}

void movimento_medicao_combustivel::PosicionaEditor()
{
    if (!editando_ || linhaEdicao_ < 0 || colunaEdicao_ < 0) return;
    const QRect celula = fgd_dados->visualRect(fgd_dados->model()->index(linhaEdicao_, colunaEdicao_));
    if (!fgd_dados->viewport()->rect().intersects(celula) || celula.isEmpty()) {
        txt_celula->setVisible(false);
        return;
    }
    txt_celula->setGeometry(celula.adjusted(-1, -1, 1, 1));
    txt_celula->setVisible(true);
}

// The cursor goes to the end with nothing selected, so after a typed character opened the box the
// next one is added and does not replace it.
void movimento_medicao_combustivel::txt_celula_GotFocus() { txt_celula->end(false); }

void movimento_medicao_combustivel::txt_celula_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        // Enter stores nothing by itself: moving the focus runs txt_celula_LostFocus, which
        // converts, stores and goes on to the next cell.
        fgd_dados->setFocus();
    } else if (keyAscii == 27) {
        keyAscii = 0;
        txt_celula->setVisible(false);
        editando_ = false;
        fgd_dados->setFocus();
    }
}

// The way typed text reaches the grid: it is brought into the form of its column, put back into
// the box, copied to the cell by GravaCelula, and the cursor moves on. Notes pass unchanged.
void movimento_medicao_combustivel::txt_celula_LostFocus()
{
    if (!editando_) return;
    QString t = txt_celula->text();
    // The cell's number as an amount box reads it: a text that is no number ("12,3,5") is none.
    const auto numero = [](const QString& texto, int casas = 2) {
        return kvt::parseTypedAmount(texto, casas).value_or(Currency{});
    };
    // Zero and negative amounts both become 0,00, so no negative litres reach the grid from the
    // box; 1500,5 becomes 1.500,50.
    const auto litros = [&numero](const QString& texto) {
        const Currency v = numero(texto);
        return v > Currency{} ? Format(v, kLitrosTanque) : QStringLiteral("0,00");
    };
    if (encerrante_) {
        // An empty reading stays empty, because GravaEncerrantes skips empty rows; a typed 0
        // becomes 0,00 and is saved.
        if (!t.trimmed().isEmpty()) t = litros(t);
    } else if (regua_) {
        if (colunaEdicao_ == 2) {
            // The reading to the nearest whole centimetre (a half goes up), its litres from the table.
            const Currency cm = numero(t, 0);
            t = cm > Currency{} ? Format(cm, QStringLiteral("##,###,##0")) : QStringLiteral("0");
            const QTableWidgetItem* tanque = fgd_dados->item(linhaEdicao_, 0);
            // The dot is the thousands separator CarregaTanques writes, so tank 1.000 is read as
            // 1000. A typed 120,5 counts as 121 and looks up the litres of row 121.
            const Currency l = LitrosDaRegua(gEmpresa, tanque ? tanque->text().remove(u'.').toInt() : 0,
                                             cm > Currency{} ? int(cm.toInt64()) : 0);
            // This cell cannot be typed into, so it has to follow each change of the ruler
            // reading; otherwise the old litres would be saved with the new reading.
            if (QTableWidgetItem* celula = fgd_dados->item(linhaEdicao_, 3)) celula->setText(Format(l, kLitrosTanque));
        } else if (colunaEdicao_ == 4) {
            t = litros(t);
        }
    } else if (colunaEdicao_ == 2) {
        // A sum or difference counts by its result: one that is not above 0 ("5-10") is no
        // measurement, as a text not above 0 is none.
        if (ConverteValor(t) > Currency{} && CelulaTemOperador(t)) t = TextoSimples(CalculaCelula(t));
        t = litros(t);
    } else if (colunaEdicao_ == 3) {
        t = litros(t);
    }
    txt_celula->setText(t);
    GravaCelula();
    ProximaCelula();
}

// Writes to the cell that was opened, not to the current one: the click that ended the entry may
// already have selected another.
void movimento_medicao_combustivel::GravaCelula()
{
    txt_celula->setVisible(false);
    editando_ = false;
    if (QTableWidgetItem* item = fgd_dados->item(linhaEdicao_, colunaEdicao_)) item->setText(txt_celula->text());
}

// Entry follows the figures: in the litres window column 2 leads to 3, and 3 to column 2 of the
// next row; with the ruler, column 2 leads down at once, so its discount must be chosen by hand.
// Notes run to the right, and from the last one to the next row. After the last row the focus goes
// to Ok.
void movimento_medicao_combustivel::ProximaCelula()
{
    const bool quebra = encerrante_ || (regua_ ? (colunaEdicao_ == 2 || colunaEdicao_ == colunas() - 1)
                                               : (colunaEdicao_ == 3 || colunaEdicao_ == colunas() - 1));
    if (quebra) {
        if (linhaEdicao_ >= fgd_dados->rowCount() - 1) {
            cmd_ok->setFocus();
            return;
        }
        fgd_dados->setCurrentCell(linhaEdicao_ + 1, encerrante_ ? 0 : 2);
    } else {
        fgd_dados->setCurrentCell(linhaEdicao_, colunaEdicao_ + 1);
    }
    fgd_dados->setFocus();
}

// Date box -----------------------------------------------------------------------------------------------------

void movimento_medicao_combustivel::txtData_GotFocus()
{
    // Without slashes 10/05/2024 becomes 10052024, and the selection covers the two digits of the
    // day, so typing starts by replacing it.
    txtData->setText(RetiraBarrasData(txtData->text()));
    txtData->setSelection(0, 2);
}

void movimento_medicao_combustivel::txtData_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        fgd_dados->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
    // Eight digits make a full date. Selected digits do not count, as the new one replaces them: 8
    // with 2 selected leave 6 and a digit is taken, 8 with none selected refuse it.
    if (keyAscii >= '0' && keyAscii <= '9' && txtData->text().size() - txtData->selectedText().size() >= 8) keyAscii = 0;
}

void movimento_medicao_combustivel::txtData_LostFocus() { txtData->setText(FormataData(txtData->text().left(10))); }

// Buttons -------------------------------------------------------------------------------------------------------

void movimento_medicao_combustivel::cmd_novo_Click()
{
    GravaAuditoria(1, objectName(), 2);
    ResetaGrade();
    modo_ = Incluindo;
    EstadoEdicao();
    cmd_ok->setVisible(true);
    cmd_cancelar->setVisible(true);
    const QDate atual = DataDoCampo(txtData);
    // Proposes the day after the date in the box, 11/05 after 10/05; an empty or invalid box takes
    // gDataDef. chaveData_ stays on the old date, so Cancelar can return to it.
    txtData->setText(TextoData(atual.isValid() ? atual.addDays(1) : gDataDef));
    frm_dados->setEnabled(true);
    if (cbo_periodo) cbo_periodo->setCurrentIndex(-1);
    CarregaTanques();
    fgd_dados->setFocus();
}

// chaveData_ is left alone while the date box can be edited: on saving, the old rows are removed
// under the key and the new ones written under the box's date.
void movimento_medicao_combustivel::cmd_alterar_Click()
{
    GravaAuditoria(1, objectName(), 3);
    modo_ = Alterando;
    EstadoEdicao();
    cmd_alterar->setVisible(true);
    cmd_ok->setVisible(true);
    cmd_cancelar->setVisible(true);
    frm_dados->setEnabled(true);
    if (fgd_dados->rowCount() > 0) fgd_dados->setCurrentCell(0, encerrante_ ? 0 : 2);
    fgd_dados->setFocus();
}

void movimento_medicao_combustivel::Mostra(bool achou)
{
    if (!achou) return;
    chaveData_ = DataAchada();
    MostraData();
    CarregaMedicao();
    EstadoNavegacao();
    VerificaLiberacaoLmc();
}

bool movimento_medicao_combustivel::GravaEncerrantes(bool alteracao)
{
    const QDate data = DataDoCampo(txtData);
    const int periodo = cbo_periodo->currentText().toInt();
    std::vector<cMovimentoEncerranteAtual> linhas;
    for (int r = 0; r < fgd_dados->rowCount(); ++r) {
        const QTableWidgetItem* it = fgd_dados->item(r, 0);
        if (!it || it->text().trimmed().isEmpty()) continue;
        cMovimentoEncerranteAtual e;
        e.Empresa = gEmpresa;
        e.Data = data;
        e.Periodo = periodo;
        // Ordem is the row in the grid, not the count of saved rows: with row 2 left empty, rows 1
        // and 3 keep the numbers 1 and 3.
        e.Ordem = r + 1;
        e.Encerrante = ConverteValor(it->text());
        linhas.push_back(e);
    }
    auto auditoria = [&](const cMovimentoEncerranteAtual& e) {
        GravaAuditoria(1, objectName(), 10,
                       (alteracao ? QStringLiteral("Para: ") : QString()) + QStringLiteral("Periodo:") + QString::number(periodo) +
                           QStringLiteral(" Linha:") + QString::number(e.Ordem) + QStringLiteral(" Encerrante:") +
                           e.Encerrante.toPlainString());
    };
    if (!alteracao) {
        for (cMovimentoEncerranteAtual& e : linhas) {
            auditoria(e);
            if (e.Incluir())
                chaveData_ = data;
            else
                ui::MsgBox(QStringLiteral("Registro não foi gravado!"), ui::vbInformation, QStringLiteral("Erro de Integridade"));
        }
        // Tells true even if rows were refused; each refusal has shown its message, and chaveData_
        // moved only if a row went in.
        return true;
    }
    // Alteration: the shown date's readings replaced at once, or nothing changes.
    bool feito = false;
    {
        kvt::db::Transacao t(*gConexao);
        if (t.aberta()) {
            // The delete uses the key, the inserts the date of the box: changing 10/05 to 11/05
            // moves the readings. Deleting no row is no failure, only a negative result is.
            feito = gConexao->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoEncerranteAtual WHERE Empresa = ? AND Data = ?"),
                                         {gEmpresa, chaveData_}) >= 0;
            for (cMovimentoEncerranteAtual& e : linhas)
                if (feito && !e.Incluir()) feito = false;
            if (feito) feito = t.Confirma();
        }
    }
    if (!feito) {
        ui::MsgBox(QStringLiteral("Registro não foi gravado!"), ui::vbInformation, QStringLiteral("Erro de Integridade"));
        return false;
    }
    // Logged only after the transaction was confirmed, unlike new rows, which are logged before
    // the attempt.
    for (const cMovimentoEncerranteAtual& e : linhas) auditoria(e);
    if (!linhas.empty()) chaveData_ = data;
    return true;
}

bool movimento_medicao_combustivel::GravaMedicao(bool alteracao)
{
    if (encerrante_) return GravaEncerrantes(alteracao);
    struct Linha {
        cMedicaoCombustivel m;
        QString auditoria;
    };
    std::vector<Linha> linhas;
    const QDate data = DataDoCampo(txtData);
    for (int r = 0; r < fgd_dados->rowCount(); ++r) {
        auto celula = [this, r](int c) {
            const QTableWidgetItem* it = fgd_dados->item(r, c);
            return it ? it->text() : QString();
        };
        if (celula(0).trimmed().isEmpty()) continue;
        cCombustivel combustivel;
        // The grid shows the fuel's name, the record keeps its code. A row whose name is not found
        // is left out; in an alteration it causes no delete either, because the deletes run over
        // linhas.
        if (!combustivel.LocalizarNome(gEmpresa, celula(1))) {
            ui::MsgBox(QStringLiteral("Combustível não Cadastrado"), ui::vbInformation, QStringLiteral("Erro de Integridade"));
            continue;
        }
        Linha l;
        l.m.setTabela(tabela_);
        l.m.Empresa = gEmpresa;
        l.m.Data = data;
        l.m.NumeroTanque = ConverteValor(celula(0)).toPlainString().toInt();
        l.m.TipoCombustivel = combustivel.Codigo;
        // Shift caused by the ruler column: litres are read from 2 or 3, discount from 3 or 4,
        // notes from 4 to 6 or 5 to 7.
        const int d = regua_ ? 1 : 0;
        l.m.Quantidade = ConverteValor(celula(2 + d));
        l.m.DescontoDiaAnterior = ConverteValor(celula(3 + d));
        l.m.Observacao1 = celula(4 + d);
        l.m.Observacao2 = celula(5 + d);
        l.m.Observacao3 = celula(6 + d);
        l.m.MedidaRegua = regua_ ? ConverteValor(celula(2)).cut(0) : Currency{};
        l.auditoria = (alteracao ? QStringLiteral("Para: ") : QString()) + QStringLiteral("Tanque:") +
                      QString::number(l.m.NumeroTanque) + QStringLiteral(" Comb:") + l.m.TipoCombustivel +
                      QStringLiteral(" Qtd:") + l.m.Quantidade.toPlainString() + QStringLiteral(" Desc:") +
                      l.m.DescontoDiaAnterior.toPlainString();
        linhas.push_back(std::move(l));
    }
    if (!alteracao) {
        // Row by row: a row refused leaves the others saved.
        for (Linha& l : linhas) {
            GravaAuditoria(1, objectName(), 10, l.auditoria);
            if (l.m.Incluir()) {
                chaveData_ = data;
                chaveTanque_ = l.m.NumeroTanque;
            } else {
                ui::MsgBox(QStringLiteral("Registro não foi gravado!"), ui::vbInformation, QStringLiteral("Erro de Integridade"));
            }
        }
        return true;
    }
    // Alteration: the grid's tanks of the shown date replaced at once, or nothing changes.
    bool feito = false;
    {
        kvt::db::Transacao t(*gConexao);
        if (t.aberta()) {
            feito = true;
            // Deletes tank by tank, so rows of the same date whose tank is not in the grid stay.
            for (const Linha& l : linhas)
                if (gConexao->ExecutaSQL(QStringLiteral("DELETE FROM [") + tabela_ +
                                             QStringLiteral("] WHERE Empresa = ? AND Data = ? AND [Numero do Tanque] = ?"),
                                         {gEmpresa, chaveData_, l.m.NumeroTanque}) < 0)
                    feito = false;
            // The inserts wait for all the deletes: if two rows of the grid share a tank, a delete
            // coming later would remove the row just written.
            for (Linha& l : linhas)
                if (feito && !l.m.Incluir()) feito = false;
            if (feito) feito = t.Confirma();
        }
    }
    if (!feito) {
        ui::MsgBox(QStringLiteral("Registro não foi gravado!"), ui::vbInformation, QStringLiteral("Erro de Integridade"));
        return false;
    }
    for (const Linha& l : linhas) GravaAuditoria(1, objectName(), 10, l.auditoria);
    if (!linhas.empty()) {
        chaveData_ = data;
        chaveTanque_ = linhas.back().m.NumeroTanque;
    }
    return true;
}

// Checks, logs, saves, then searches the key again and shows what is stored. The result of
// GravaMedicao is not needed for that: after a refused alteration chaveData_ still names the old
// date, and the screen returns to it.
void movimento_medicao_combustivel::cmd_ok_Click()
{
    if (!DataDoCampo(txtData).isValid()) {
        kvt::shell::RecusaCampo(QStringLiteral("Informe a Data da Medição."), txtData);
        return;
    }
    if (cbo_periodo && cbo_periodo->currentIndex() < 0) {
        kvt::shell::RecusaCampo(QStringLiteral("Selecione o periodo."), cbo_periodo);
        return;
    }
    const bool alteracao = modo_ == Alterando;
    txtData->setText(TextoData(DataDoCampo(txtData)));
    if (alteracao) {
        // The key still holds the old date here; GravaMedicao may move it, so this entry has to
        // come first.
        GravaAuditoria(1, objectName(), 10, QStringLiteral("De: Data:") + TextoData(chaveData_));
        GravaAuditoria(1, objectName(), 10, QStringLiteral("Para: Data:") + txtData->text());
    } else {
        GravaAuditoria(1, objectName(), 10, QStringLiteral("Data:") + txtData->text());
    }
    GravaMedicao(alteracao);
    EstadoNavegacao();
    modo_ = Navegando;
    if (LocalizaChave()) {
        MostraData();
        CarregaMedicao();
        VerificaLiberacaoLmc();
    } else {
        ui::MsgBox(QStringLiteral("Registro não Encontrado"), ui::vbInformation, QStringLiteral("Erro de Integridade"));
    }
    cmd_novo->setFocus();
}

// Goes back by the key, not by the date box, which may hold a date just typed. If nothing is
// stored under the key, only Novo and Sair are left enabled.
void movimento_medicao_combustivel::cmd_cancelar_Click()
{
    GravaAuditoria(1, objectName(), 9);
    ResetaGrade();
    modo_ = Navegando;
    if (LocalizaChave()) {
        Mostra(true);
        cmd_alterar->setFocus();
    } else {
        EstadoEdicao();
        cmd_novo->setEnabled(true);
        cmd_sair->setEnabled(true);
        cmd_novo->setFocus();
    }
}

// Works on the date in the box, which MostraData has set equal to the key, and asks with No as the
// default. Afterwards the last date left is shown, or the empty screen with only Novo and Sair
// enabled.
void movimento_medicao_combustivel::cmd_excluir_Click()
{
    GravaAuditoria(1, objectName(), 4);
    const QDate data = DataDoCampo(txtData);
    if (!data.isValid()) return;
    if (ui::MsgBox(QStringLiteral("Deseja excluir estes registros?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   QStringLiteral("Exclusão de Registros!")) != ui::vbYes)
        return;
    GravaAuditoria(1, objectName(), 10, QStringLiteral("Data:") + txtData->text());
    if (!ExcluiData(data)) {
        ui::MsgBox(QStringLiteral("Registros não excluidos!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return;
    }
    ResetaGrade();
    if (LocalizaUltimo()) {
        Mostra(true);
    } else {
        txtData->clear();
        EstadoEdicao();
        cmd_novo->setEnabled(true);
        cmd_sair->setEnabled(true);
        cmd_novo->setFocus();
    }
}

void movimento_medicao_combustivel::cmd_pesquisa_Click()
{
    GravaAuditoria(1, objectName(), 5);
    // gString carries the answer of the search window. It is emptied first so that an empty one
    // afterwards means nothing was chosen.
    gString.clear();
    std::unique_ptr<QWidget> tela(kvt::shell::CriaTela(QStringLiteral("consulta_medicao_combustiveis")));
    if (auto* d = qobject_cast<QDialog*>(tela.get())) ui::ShowModal(d);
    tela.reset();
    if (gString.isEmpty()) return;
    // The answer holds the date first and the tank second. It is cleared once read, so the next
    // user of gString does not find it.
    chaveData_ = LeData(RetiraGString(1));
    chaveTanque_ = RetiraGString(2).toInt();
    gString.clear();
    Mostra(LocalizaChave());
}

void movimento_medicao_combustivel::cmd_primeiro_Click()
{
    GravaAuditoria(1, objectName(), 12);
    if (!LocalizaPrimeiro()) {
        ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    Mostra(true);
    cmd_proximo->setFocus();
}

void movimento_medicao_combustivel::cmd_anterior_Click()
{
    GravaAuditoria(1, objectName(), 13);
    if (!LocalizaAnterior()) {
        // The focus moves before the message, so it rests on the button that leads back when the
        // message closes.
        cmd_proximo->setFocus();
        ui::MsgBox(QStringLiteral("Início de Arquivo."), ui::vbInformation, QStringLiteral("Atenção!"));
        return;
    }
    Mostra(true);
}

void movimento_medicao_combustivel::cmd_proximo_Click()
{
    GravaAuditoria(1, objectName(), 14);
    if (!LocalizaProximo()) {
        cmd_anterior->setFocus();
        ui::MsgBox(QStringLiteral("Fim de Arquivo."), ui::vbInformation, QStringLiteral("Atenção!"));
        return;
    }
    Mostra(true);
}

void movimento_medicao_combustivel::cmd_ultimo_Click()
{
    GravaAuditoria(1, objectName(), 15);
    if (!LocalizaUltimo()) {
        ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    Mostra(true);
    cmd_anterior->setFocus();
}

// Two calls: the first, with true, decides whether anything follows; the second, with false, gives
// the result reported. The start date is read and logged between them.
void movimento_medicao_combustivel::cmd_transfere_dados_lmc_Click()
{
    GravaAuditoria(1, objectName(), 23, QStringLiteral("Transferencia Para LMC"));
    bool feito = false;
    if (med_.TransfereLmc(gEmpresa, true)) {
        GravaAuditoria(1, objectName(), 10, QStringLiteral("Empresa:") + QString::number(gEmpresa) + QStringLiteral(" A Partir de:") +
                                                TextoData(med_.BuscaDataTransferenciaLmc(gEmpresa)));
        feito = med_.TransfereLmc(gEmpresa, false);
    }
    ui::MsgBox(QStringLiteral("A empresa ") + gNomeEmpresa +
                   (feito ? QStringLiteral("\nEstá com a medição de combustível transferida para o L.M.C.")
                          : QStringLiteral("\nNão tem medição de combustível à ser transferida para o L.M.C.")),
               ui::vbInformation, feito ? QStringLiteral("Transferência Concluida!") : QStringLiteral("Transferência Não Concluida!"));
    // Cancelar brings the screen out of the editing state and Ultimo then goes to the last date;
    // both write their own audit entries.
    cmd_cancelar_Click();
    cmd_ultimo_Click();
}

}  // namespace kvt::pumps
