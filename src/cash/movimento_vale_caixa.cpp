/*
 * Keeps the cash vouchers of a company: a form for one voucher above a grid of the vouchers that
 * share its date, shift, island and kind of cash. Showing a voucher copies its key into the chave
 * fields, and the grid, the save and the delete all find their rows by that copy, not by what is
 * typed. A save goes through VerificaCampos and then GravaRegistro, which reads the widgets into a
 * record. After an inclusion, salvo_ keeps the shift fields filled so that several vouchers of one
 * shift can be typed in a row; without it, BuscaProximoCaixa proposes the shift after the last one
 * recorded.
 */
#include "cash/movimento_vale_caixa.h"

#include "cash/entrada_caixa.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cConfiguracao.h"
#include "records/cFuncionario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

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

namespace kvt::cash {

using kvt::shell::Campo;
using kvt::shell::CampoData;
using kvt::shell::DataDoCampo;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {

const QString kAtencaoVc = QStringLiteral("Atenção!");
const QString kValorVc = QStringLiteral("###,###,##0.00");

// One grid column. The width is given as a count of the digit 9, which CarregaGrid measures in the
// grid's own font, so the columns follow the font size.
struct ColunaVale {
    const char* titulo;
    int noves;
    Qt::Alignment alinhamento;
};
// The order must match the celulas array in CarregaGrid, because both are read with the same
// column index. The titles are decoded as UTF-8.
const ColunaVale kColunasVale[] = {
    {"Data", 11, Qt::AlignCenter},         {"Per.", 4, Qt::AlignCenter},
    {"Ilha", 4, Qt::AlignCenter},          {"Mov.", 5, Qt::AlignCenter},
    {"Func.", 5, Qt::AlignRight},          {"Nome do Funcionário", 25, Qt::AlignLeft},
    {"Tipo do Vale", 15, Qt::AlignLeft},   {"Tipo do Documento", 20, Qt::AlignLeft},
    {"Número do Documento", 11, Qt::AlignLeft}, {"Valor", 9, Qt::AlignRight},
    {"Observação", 40, Qt::AlignLeft},
};

// Serves both the grid and the document list of the form. Code 5 has no case of its own and gets
// its text from the default, as does any unknown code read from the table.
QString tipoDocumentoVale(int tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("Nota de Abastecimento");
    case 2: return QStringLiteral("Cheque");
    case 3: return QStringLiteral("Despesas");
    case 4: return QStringLiteral("Vale Funcionario");
    default: return QStringLiteral("Outros");
    }
}

}  // namespace

// With three shifts a day, shift 2 of the 10th gives shift 3 of the 10th, and shift 3 gives shift
// 1 of the 11th. The comparison is >= so that a recorded shift above the configured count, such as
// 4 when there are three, also rolls over to the next day.
ProximoTurno ProximoTurnoDoCaixa(const QDate& data, int periodo, int quantidadePeriodos)
{
    if (periodo >= quantidadePeriodos) return {data.addDays(1), 1};
    return {data, periodo + 1};
}

movimento_vale_caixa::movimento_vale_caixa(QWidget* parent) : TelaCadastro(QStringLiteral("movimento_vale_caixa"), parent)
{
    setWindowTitle(QStringLiteral("Movimento de Vales do Caixa"));
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    msk_data = CampoData(frm_dados, "msk_data");
    auto combo = [this](const char* nome) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cbo_periodo = combo("cbo_periodo");
    txt_numero_ilha = Campo(frm_dados, "txt_numero_ilha");
    txt_numero_ilha->setMaximumWidth(60);
    cbo_tipo_movimento = combo("cbo_tipo_movimento");
    txt_funcionario = Campo(frm_dados, "txt_funcionario");
    txt_funcionario->setMaximumWidth(70);
    dbcbo_funcionario = combo("dbcbo_funcionario");
    cbo_tipo_vale = combo("cbo_tipo_vale");
    cbo_tipo_documento = combo("cbo_tipo_documento");
    txt_numero_documento = Campo(frm_dados, "txt_numero_documento");
    txt_numero_documento->setMaxLength(10);
    txt_valor = Campo(frm_dados, "txt_valor");
    txt_valor->setAlignment(Qt::AlignRight);
    txt_observacao = Campo(frm_dados, "txt_observacao");
    grid_vale_caixa = new QTableWidget(this);
    grid_vale_caixa->setObjectName(QStringLiteral("grid_vale_caixa"));
    grid_vale_caixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_vale_caixa->verticalHeader()->hide();
    kvt::shell::PreparaGrade(grid_vale_caixa);

    auto* grade = new QGridLayout(frm_dados);
    int linha = 0;
    // Captures linha by reference, so each call lands on the current row and ++linha starts the
    // next one.
    auto rotulo = [&](const QString& texto, QWidget* campo, int coluna = 0, int largura = 1) {
        kvt::shell::CampoRotulado(grade, texto, campo, linha, coluna, largura);
    };
    rotulo(QStringLiteral("&Data do vale"), msk_data);
    rotulo(QStringLiteral("&Período"), cbo_periodo, 2);
    ++linha;
    rotulo(QStringLiteral("Número da &ilha"), txt_numero_ilha);
    rotulo(QStringLiteral("&Tipo do movimento"), cbo_tipo_movimento, 2);
    ++linha;
    rotulo(QStringLiteral("&Funcionário responsável"), txt_funcionario);
    // The name list sits beside the code without a label of its own, and the postfix increment
    // closes the row.
    grade->addWidget(dbcbo_funcionario, linha++, 2, 1, 2);
    rotulo(QStringLiteral("&Tipo do vale"), cbo_tipo_vale);
    rotulo(QStringLiteral("&Tipo do documento"), cbo_tipo_documento, 2);
    ++linha;
    rotulo(QStringLiteral("Número do documento"), txt_numero_documento);
    rotulo(QStringLiteral("&Valor do vale"), txt_valor, 2);
    ++linha;
    rotulo(QStringLiteral("Observação"), txt_observacao, 0, 3);
    areaCampos()->addWidget(frm_dados);
    areaCampos()->addWidget(grid_vale_caixa);

    // Codes are added from 1 upwards without gaps, so an item's index is its code minus 1.
    // MostraRegistro relies on this for the shift, the kind of cash and both voucher lists; a
    // reordered or missing item would make it select the wrong one.
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    cbo_tipo_movimento->addItem(QStringLiteral("1 - Caixa de combustíveis"), 1);
    cbo_tipo_movimento->addItem(QStringLiteral("2 - Caixa de óleo/diversos"), 2);
    cbo_tipo_movimento->addItem(QStringLiteral("3 - Caixa da Borracharia/Lavagem"), 3);
    cbo_tipo_vale->addItem(QStringLiteral("1 - Vale Emitido"), 1);
    cbo_tipo_vale->addItem(QStringLiteral("2 - Vale Recebido"), 2);
    for (int t = 1; t <= 5; ++t) cbo_tipo_documento->addItem(QString::number(t) + QStringLiteral(" - ") + tipoDocumentoVale(t), t);
    // Only employees with Situacao 'A' and Periodo below 5 are offered. A voucher of anyone else
    // finds no entry here, so it shows with no name selected and VerificaCampos refuses it until
    // one is chosen.
    const auto func = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' AND Periodo < 5 ORDER BY Nome"),
        {gEmpresa});
    for (int r = 0; r < func.count(); ++r) dbcbo_funcionario->addItem(func.at(r, 1).toString(), func.at(r, 0).toInt());
    cConfiguracao c;
    // A missing configuration or a count of zero falls back to one shift a day, and
    // ProximoTurnoDoCaixa then moves to the next day each time.
    quantidadePeriodos_ = c.LocalizarCodigo(gEmpresa) && c.QuantidadePeriodos > 0 ? c.QuantidadePeriodos : 1;

    eventos()
        .activate([this] { Form_Activate(); })
        .gotFocus(msk_data, [this] { msk_data_GotFocus(); })
        .keyPress(txt_numero_ilha, [this](int& k) { txt_numero_ilha_KeyPress(k); })
        .gotFocus(txt_funcionario, [this] { txt_funcionario_GotFocus(); })
        .keyPress(txt_funcionario, [this](int& k) { txt_funcionario_KeyPress(k); })
        .lostFocus(txt_funcionario, [this] { txt_funcionario_LostFocus(); })
        .lostFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_LostFocus(); })
        .keyPress(txt_valor, [this](int& k) { txt_valor_KeyPress(k); })
        .lostFocus(txt_valor, [this] { txt_valor_LostFocus(); });
    // The island, employee code and value fields are left out because their KeyPress handlers name
    // the next field themselves.
    OrdemDoEnter(eventos(), {
        {msk_data, cbo_periodo},           {cbo_periodo, txt_numero_ilha},          {cbo_tipo_movimento, txt_funcionario},
        {dbcbo_funcionario, cbo_tipo_vale}, {cbo_tipo_vale, cbo_tipo_documento},     {cbo_tipo_documento, txt_numero_documento},
        {txt_numero_documento, txt_valor}, {txt_observacao, cmd_ok},
    });
    CarregaGrid();
}

void movimento_vale_caixa::Form_Activate()
{
    // The window can be activated many times, but only the first activation may move the focus;
    // later ones would pull the user out of the field being typed in.
    if (ativada_) return;
    ativada_ = true;
    (cmd_novo->isEnabled() ? cmd_novo : cmd_sair)->setFocus();
}

// --- Showing -------------------------------------------------------------------------------------

void movimento_vale_caixa::LimpaCampos()
{
    for (QLineEdit* c : {txt_funcionario, txt_numero_documento, txt_valor, txt_observacao}) c->clear();
    for (QComboBox* l : {dbcbo_funcionario, cbo_tipo_vale, cbo_tipo_documento}) l->setCurrentIndex(-1);
    // After a saved inclusion the date, shift, island and kind of cash stay for the next voucher
    // of the same shift.
    if (salvo_) return;
    msk_data->clear();
    txt_numero_ilha->clear();
    cbo_periodo->setCurrentIndex(-1);
    cbo_tipo_movimento->setCurrentIndex(-1);
}

void movimento_vale_caixa::MostraRegistro()
{
    // The key is kept apart from the widgets because its fields can be edited. Alterar and Excluir
    // need the values under which the row is stored.
    temChave_ = true;
    chaveData_ = mov_.Data;
    chavePeriodo_ = mov_.Periodo;
    chaveIlha_ = mov_.NumeroIlha;
    chaveTipo_ = mov_.TipoMovimento;
    chaveDocumento_ = mov_.NumeroDocumento;
    msk_data->setText(Format(mov_.Data, QStringLiteral("dd/mm/yyyy")));
    // Turns a code into an index: 3 selects index 2. A code below 1 or beyond the list, such as
    // shift 5 among four, leaves nothing selected.
    auto seleciona = [](QComboBox* l, int valor) { l->setCurrentIndex(valor >= 1 && valor <= l->count() ? valor - 1 : -1); };
    seleciona(cbo_periodo, mov_.Periodo);
    seleciona(cbo_tipo_movimento, mov_.TipoMovimento);
    seleciona(cbo_tipo_vale, mov_.TipoVale);
    seleciona(cbo_tipo_documento, mov_.TipoDocumento);
    txt_numero_ilha->setText(QString::number(mov_.NumeroIlha));
    txt_numero_documento->setText(mov_.NumeroDocumento);
    txt_valor->setText(Format(mov_.Valor, kValorVc));
    txt_observacao->setText(mov_.Observacao);
    dbcbo_funcionario->setCurrentIndex(-1);
    cFuncionario f;
    if (f.LocalizarCodigo(gEmpresa, mov_.CodigoFuncionario)) {
        txt_funcionario->setText(QString::number(f.Codigo));
        dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(f.Codigo));
    }
    CarregaGrid();
}

void movimento_vale_caixa::CarregaGrid()
{
    // clear() also removes the headings but keeps the row and column counts, so the titles are set
    // again on each load and the rows are dropped separately.
    grid_vale_caixa->clear();
    grid_vale_caixa->setColumnCount(int(std::size(kColunasVale)));
    const QFontMetrics fm(grid_vale_caixa->font());
    QStringList titulos;
    for (int c = 0; c < int(std::size(kColunasVale)); ++c) {
        titulos << QString::fromUtf8(kColunasVale[c].titulo);
        grid_vale_caixa->setColumnWidth(c, fm.horizontalAdvance(QString(kColunasVale[c].noves, QLatin1Char('9'))));
    }
    grid_vale_caixa->setHorizontalHeaderLabels(titulos);
    grid_vale_caixa->setRowCount(0);
    // With no voucher on show there is no key to query, and the grid gets just its blank row.
    if (temChave_) {
        const auto rs = mov_.ValesDoCaixa(gEmpresa, chaveData_, chavePeriodo_, chaveIlha_, chaveTipo_);
        for (int r = 0; r < rs.count(); ++r) {
            // The employee's name can come back null from the query; the voucher is still listed,
            // with this text in place of the name.
            const QString nome = rs.at(r, 5).isNull() ? QStringLiteral("** Não Cadastrado **") : rs.at(r, 5).toString();
            // One entry for each column of kColunasVale, in the same order.
            const QString celulas[] = {
                Format(rs.at(r, 0).toDate(), QStringLiteral("dd/mm/yyyy")), rs.at(r, 1).toString(), rs.at(r, 2).toString(),
                rs.at(r, 3).toString(), rs.at(r, 4).toString(), nome,
                rs.at(r, 6).toInt() == 1 ? QStringLiteral("Vale Emitido") : QStringLiteral("Vale Recebido"),
                tipoDocumentoVale(rs.at(r, 7).toInt()), rs.at(r, 8).toString(), Format(rs.at(r, 9).toCurrency(), QStringLiteral("###,##0.00")),
                rs.at(r, 10).toString()};
            grid_vale_caixa->insertRow(r);
            for (int c = 0; c < int(std::size(celulas)); ++c) {
                auto* item = new QTableWidgetItem(celulas[c]);
                item->setTextAlignment(kColunasVale[c].alinhamento | Qt::AlignVCenter);
                grid_vale_caixa->setItem(r, c, item);
            }
        }
    }
    // The grid always ends with one empty row.
    grid_vale_caixa->insertRow(grid_vale_caixa->rowCount());
    grid_vale_caixa->setCurrentCell(grid_vale_caixa->rowCount() - 1, 0);
    kvt::shell::AjustaGrade(grid_vale_caixa);
}

// Judged by the stored date and shift, so typing another date does not change the answer.
bool movimento_vale_caixa::RegistroAlteravel() const { return RegistroNaLiberacao(chaveData_, chavePeriodo_); }

// A change starts at the value. An inclusion starts at the employee when the shift is already
// known, otherwise at the date.
void movimento_vale_caixa::HabilitaCampos(bool habilita, bool novo)
{
    frm_dados->setEnabled(habilita);
    if (!habilita) return;
    if (!novo) {
        txt_valor->setFocus();
        return;
    }
    // The order of the test matters: when salvo_ is set, BuscaProximoCaixa is not called and
    // cannot overwrite the shift that LimpaCampos kept.
    if (salvo_ || BuscaProximoCaixa()) txt_funcionario->setFocus();
    else msk_data->setFocus();
}

// Fills in island 1, the first kind of cash and the shift after the company's last voucher. It
// returns false when the company has no vouchers; the fields then hold the day before gDataDef and
// shift 1 as a mere suggestion, and the caller puts the focus on the date.
bool movimento_vale_caixa::BuscaProximoCaixa()
{
    // A separate record, so that the lookup leaves mov_ on the voucher it holds.
    cMovimentoValeCaixa ultimo;
    txt_numero_ilha->setText(QStringLiteral("1"));
    cbo_tipo_movimento->setCurrentIndex(0);
    if (!ultimo.LocalizarUltimo(gEmpresa)) {
        msk_data->setText(Format(gDataDef.addDays(-1), QStringLiteral("dd/mm/yyyy")));
        cbo_periodo->setCurrentIndex(0);
        return false;
    }
    const ProximoTurno p = ProximoTurnoDoCaixa(ultimo.Data, ultimo.Periodo, quantidadePeriodos_);
    msk_data->setText(Format(p.data, QStringLiteral("dd/mm/yyyy")));
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(p.periodo));
    return true;
}

// --- Moves ---------------------------------------------------------------------------------------

bool movimento_vale_caixa::LocalizaRegistro(Movimento movimento)
{
    return MoveNaEmpresa(mov_, movimento, !ativada_, cmd_anterior, cmd_proximo, {.semRegistros = QString(), .iconeFim = ui::vbExclamation});
}

bool movimento_vale_caixa::PesquisaRegistro()
{
    // The search is for viewing: the voucher on show stays.
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_movimento_vale_caixa"), true);
    // gString is shared between screens; whatever the search leaves in it is dropped here.
    gString.clear();
    return false;
}

bool movimento_vale_caixa::ConfirmaExclusao()
{
    // Without a voucher on show, or with a value that is not above zero, the deletion is turned
    // down before the question is asked.
    if (!temChave_ || !(mov_.Valor > kvt::Currency{})) return false;
    return PerguntaExclusao();
}

bool movimento_vale_caixa::ExcluiRegistro()
{
    cMovimentoValeCaixa gravado;
    // The stored row is compared with the one shown first; if that check fails, Excluir is not
    // reached.
    return ConfereGravado(gravado, mov_) && mov_.Excluir(gEmpresa, chaveData_, chavePeriodo_, chaveIlha_, chaveTipo_, chaveDocumento_);
}

bool movimento_vale_caixa::LocalizaDepoisDeExcluir()
{
    // The next voucher in key order, or the company's last one.
    if (mov_.LocalizarProximo()) return true;
    if (mov_.LocalizarUltimo(gEmpresa)) return true;
    // No voucher is left. Turning salvo_ off makes the next inclusion clear the shift fields and
    // look for a shift again, and turning temChave_ off empties the grid.
    salvo_ = false;
    temChave_ = false;
    CarregaGrid();
    return false;
}

// --- Typing --------------------------------------------------------------------------------------

void movimento_vale_caixa::msk_data_GotFocus() { msk_data->setSelection(0, 5); }

void movimento_vale_caixa::txt_numero_ilha_KeyPress(int& keyAscii)
{
    TeclaDoNumero(keyAscii, cbo_tipo_movimento);
}

void movimento_vale_caixa::txt_funcionario_GotFocus()
{
    // Only an inclusion starts with an empty code; during a change the voucher's employee stays in
    // place.
    if (estado() == Estado::Incluindo) txt_funcionario->clear();
}

void movimento_vale_caixa::txt_funcionario_KeyPress(int& keyAscii)
{
    TeclaDoNumero(keyAscii, dbcbo_funcionario);
}

// Checks the typed code and selects the matching name. Empty or non-numeric text converts to 0 and
// passes, which lets the user go on and pick from the list instead. An accepted code jumps
// straight to the kind of voucher, past the name list; a refused one shows the reason and returns
// the focus to the code.
bool movimento_vale_caixa::ConfereFuncionario()
{
    const int codigo = txt_funcionario->text().trimmed().toInt();
    if (!editando() || codigo <= 0) return true;
    const QString recusa = RecusaFuncionario(codigo);
    if (recusa.isEmpty()) {
        dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(codigo));
        cbo_tipo_vale->setFocus();
        return true;
    }
    ui::MsgBox(recusa, ui::vbInformation, kAtencaoVc);
    txt_funcionario->setFocus();
    return false;
}

void movimento_vale_caixa::txt_funcionario_LostFocus() { ConfereFuncionario(); }

void movimento_vale_caixa::dbcbo_funcionario_LostFocus()
{
    if (!editando() || dbcbo_funcionario->currentIndex() < 0) return;
    // A name picked from the list is copied to the code field first, because ConfereFuncionario
    // reads the code from there. Both ways of choosing thus pass the same check.
    txt_funcionario->setText(QString::number(DadoDaLista(dbcbo_funcionario)));
    ConfereFuncionario();
}

void movimento_vale_caixa::txt_valor_KeyPress(int& keyAscii)
{
    TeclaDoValor(txt_valor, keyAscii, txt_observacao);
}

void movimento_vale_caixa::txt_valor_LostFocus()
{
    // An empty value may be left behind while moving about the form; VerificaCampos refuses it on
    // saving.
    if (!editando() || txt_valor->text().trimmed().isEmpty()) return;
    kvt::shell::ConfereCaixaValor(txt_valor, kValorVc, QStringLiteral("Informe o valor do vale."));
}

// --- Saving --------------------------------------------------------------------------------------

Verificacao movimento_vale_caixa::VerificaCampos()
{
    // Each refusal carries the field that should receive the focus. The tests follow the order of
    // the form, so the first problem met is the one reported.
    auto recusa = [](const QString& texto, QWidget* foco) { return Verificacao{texto, kAtencaoVc, foco}; };
    const QDate data = DataDoCampo(msk_data);
    if (!data.isValid()) return recusa(QStringLiteral("Informe a data do vale."), msk_data);
    if (cbo_periodo->currentIndex() < 0) return recusa(QStringLiteral("Escolha o período."), cbo_periodo);
    if (txt_numero_ilha->text().trimmed().toInt() <= 0)
        return recusa(QStringLiteral("O número da ilha deve ser maior que 0."), txt_numero_ilha);
    if (cbo_tipo_movimento->currentIndex() < 0) return recusa(QStringLiteral("Escolha o tipo de movimento."), cbo_tipo_movimento);
    if (dbcbo_funcionario->currentIndex() < 0) return recusa(QStringLiteral("Escolha o funcionario."), dbcbo_funcionario);
    if (cbo_tipo_vale->currentIndex() < 0) return recusa(QStringLiteral("Escolha o tipo do vale."), cbo_tipo_vale);
    if (cbo_tipo_documento->currentIndex() < 0) return recusa(QStringLiteral("Escolha o tipo do documento."), cbo_tipo_documento);
    if (txt_numero_documento->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Informe o número do documento."), txt_numero_documento);
    const auto valor = kvt::shell::ValorDaCaixa(txt_valor);
    // An empty result, zero and negative amounts are all refused with the same message.
    if (!valor || *valor <= kvt::Currency{}) return recusa(QStringLiteral("Informe o valor do vale."), txt_valor);
    // Runs last because it needs the valid date and the chosen shift that the tests above
    // establish.
    if (!kvt::shell::LiberacaoDigitacao(data, cbo_periodo->currentText(), msk_data, cbo_periodo))
        return Verificacao::recusa(nullptr);
    return Verificacao::ok();
}

bool movimento_vale_caixa::GravaRegistro(bool novo)
{
    // A change starts from the voucher as stored: one changed or deleted at another workstation
    // since it was shown is refused.
    cMovimentoValeCaixa gravado;
    if (!novo && !ConfereGravado(gravado, mov_)) return false;
    // Starting from mov_ carries over whatever the form does not edit; an inclusion clears the
    // copy so that nothing of the previous voucher remains.
    cMovimentoValeCaixa v = mov_;
    if (novo) v.Limpar();
    v.Empresa = gEmpresa;
    v.Data = DataDoCampo(msk_data);
    v.Periodo = DadoDaLista(cbo_periodo);
    v.NumeroIlha = txt_numero_ilha->text().trimmed().toInt();
    v.TipoMovimento = DadoDaLista(cbo_tipo_movimento);
    v.CodigoFuncionario = DadoDaLista(dbcbo_funcionario);
    v.TipoVale = DadoDaLista(cbo_tipo_vale);
    v.TipoDocumento = DadoDaLista(cbo_tipo_documento);
    v.NumeroDocumento = txt_numero_documento->text();
    v.Valor = kvt::shell::ValorDaCaixa(txt_valor).value_or(kvt::Currency{});
    v.Observacao = txt_observacao->text();
    if (!novo) {
        // Combines three states: the row as stored now, the voucher as it was shown and the
        // voucher as typed. The result is built on the stored row, and that is what gets written.
        gravado.AplicaEdicoes(mov_, v);
        v = gravado;
    }
    // A change is addressed by the old key while v carries the new one. Moving a voucher from
    // shift 1 to shift 2 passes 1 in chavePeriodo_ and 2 in v.Periodo; using the typed key would
    // look for a row that is not there yet.
    const bool ok = novo ? v.Incluir()
                         : v.Alterar(gEmpresa, chaveData_, chavePeriodo_, chaveIlha_, chaveTipo_, chaveDocumento_);
    if (!ok) throw std::runtime_error(TextoErroBanco(QStringLiteral("Movimento Vale Caixao")).toStdString());
    // Assigned only after the write succeeded, so a failed save leaves mov_ as the voucher that
    // was shown.
    mov_ = v;
    return true;
}

void movimento_vale_caixa::DepoisDeGravar(bool novo)
{
    // Only an inclusion sets this; a change leaves it as it was. With the focus on the new-record
    // button, the next voucher of the same shift can follow at once.
    if (novo) salvo_ = true;
    cmd_novo->setFocus();
}

}  // namespace kvt::cash
