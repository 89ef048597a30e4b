/*
 * Builds the screen that both disciplinary letters share, warning and suspension, and files the
 * measure after the letter is produced. Activation reloads the employee combo, whose item data
 * carries the employee code. ValidaCampos checks the date and the employee, MontaPedido turns the
 * boxes into a report request, and GeraRelatorio calls GravaMedida only when the base class
 * reports success. MontaPedido and GravaMedida read the same boxes separately, so a field added to
 * one usually has to be added to the other. The suspensao_ flag, fixed at construction, decides
 * the report, the extra fields and the stored type.
 */
#include "staff/emissao_advertencia_suspencao.h"

#include "platform/clock.h"
#include "platform/ui.h"
#include "records/cEmpresa.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoAdvertenciaSuspencao.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"
#include "staff/folha_campos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kvt::staff {

namespace {

// Returns true for the Enter key alone and zeroes the code, so the key counts as used up and the
// caller only has to move the focus. Other keys are left untouched for any filter that follows.
bool enter(int& keyAscii)
{
    if (keyAscii != kvt::shell::vbKeyReturn) return false;
    keyAscii = 0;
    return true;
}

// Sets the object name as well as the 100-character limit; txt_dias narrows that limit to 2
// afterwards, so the days can't go past 99.
QLineEdit* texto(QWidget* pai, const QString& nome)
{
    auto* t = new QLineEdit(pai);
    t->setObjectName(nome);
    t->setMaxLength(100);
    return t;
}

}  // namespace

// The derived classes differ only in what they pass here. Without suspensao, txt_dias stays null
// from its member initialiser, and later code has to test the pointer or the flag before using it.
CartaMedida::CartaMedida(const QString& nomeTela, bool suspensao, QWidget* parent)
    : TelaRelatorio(nomeTela, parent), suspensao_(suspensao)
{
    setAuditoriaAbertura(false);   // every activation writes its own opening row
    msk_data_emissao = kvt::shell::CampoData(this, "msk_data_emissao");
    cmd_data_emissao = BotaoCalendario(this, "cmd_data_emissao");
    dbcbo_funcionario = new QComboBox(this);
    dbcbo_funcionario->setObjectName(QStringLiteral("dbcbo_funcionario"));
    if (suspensao_) {
        txt_dias = texto(this, QStringLiteral("txt_dias"));
        txt_dias->setMaxLength(2);
        txt_dias->setMaximumWidth(60);
    }
    for (int i = 0; i < 4; ++i) txt_motivo[i] = texto(this, QStringLiteral("txt_motivo_%1").arg(i + 1));
    for (int i = 0; i < 2; ++i) txt_testemunha[i] = texto(this, QStringLiteral("txt_testemunha_%1").arg(i + 1));

    auto* g = new QGridLayout;
    int linha = 0;
    // Captures linha by reference, so the label lands on the row being filled; the last widget
    // added to a row advances the counter. A warning puts its reasons on rows 2 to 5 and its
    // witnesses on 6 and 7; a suspension has the days on row 2, which pushes each of those down by
    // one.
    auto rotulo = [&](const QString& t, QWidget* campo) {
        auto* r = new QLabel(t, this);
        r->setBuddy(campo);
        g->addWidget(r, linha, 0);
    };
    rotulo(QStringLiteral("&Data de Emissão"), msk_data_emissao);
    g->addWidget(msk_data_emissao, linha, 1);
    g->addWidget(cmd_data_emissao, linha++, 2);
    rotulo(QStringLiteral("&Funcionário"), dbcbo_funcionario);
    g->addWidget(dbcbo_funcionario, linha++, 1, 1, 3);
    if (txt_dias) {
        rotulo(QStringLiteral("Dias de S&uspenção"), txt_dias);
        g->addWidget(txt_dias, linha++, 1);
    }
    rotulo(suspensao_ ? QStringLiteral("&Motivos da Suspenção") : QStringLiteral("&Motivos da Advertência"), txt_motivo[0]);
    for (QLineEdit* m : txt_motivo) g->addWidget(m, linha++, 1, 1, 3);
    rotulo(QStringLiteral("&Testemunhas"), txt_testemunha[0]);
    for (QLineEdit* t : txt_testemunha) g->addWidget(t, linha++, 1, 1, 3);
    g->setColumnStretch(3, 1);
    areaCampos()->addLayout(g);
    // The tab chain is built by hand from the fields that exist: a null txt_dias is skipped, and
    // its neighbours are linked directly.
    QWidget* ordem[] = {msk_data_emissao, dbcbo_funcionario, txt_dias, txt_motivo[0], txt_motivo[1], txt_motivo[2],
                        txt_motivo[3], txt_testemunha[0], txt_testemunha[1]};
    QWidget* anterior = nullptr;
    for (QWidget* w : ordem) {
        if (!w) continue;
        if (anterior) setTabOrder(anterior, w);
        anterior = w;
    }
    resize(600, 380);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data_emissao, [this](int& k) { msk_data_emissao_KeyPress(k); })
        .keyPress(dbcbo_funcionario, [this](int& k) { dbcbo_funcionario_KeyPress(k); })
        .lostFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_LostFocus(); })
        .click(cmd_data_emissao, [this] { cmd_data_emissao_Click(); });
    if (txt_dias) eventos().keyPress(txt_dias, [this](int& k) { txt_dias_KeyPress(k); });
    for (int i = 0; i < 4; ++i) eventos().keyPress(txt_motivo[i], [this, i](int& k) { txt_motivo_KeyPress(i, k); });
    for (int i = 0; i < 2; ++i) eventos().keyPress(txt_testemunha[i], [this, i](int& k) { txt_testemunha_KeyPress(i, k); });
    CentralizaForm(this);
}

emissao_advertencia::emissao_advertencia(QWidget* parent)
    : CartaMedida(QStringLiteral("emissao_advertencia"), false, parent)
{
    setWindowTitle(QStringLiteral("Emissão de Advertência"));
}

emissao_suspencao::emissao_suspencao(QWidget* parent) : CartaMedida(QStringLiteral("emissao_suspencao"), true, parent)
{
    setWindowTitle(QStringLiteral("Emissão de Suspenção"));
}

// Gives 0 when nothing is selected, which callers treat as "no employee"; the code comes from the
// item data that Form_Activate stores, not from the visible name.
int CartaMedida::funcionarioDaLista() const
{
    return dbcbo_funcionario->currentIndex() < 0 ? 0 : dbcbo_funcionario->currentData().toInt();
}

// Every activation is audited and reloads the active employees; a company missing from the
// register closes the screen.
void CartaMedida::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // Has to be read before clear(), which drops the selection along with the items.
    const int escolhido = funcionarioDaLista();
    dbcbo_funcionario->clear();
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = ? ORDER BY Nome"),
        {gEmpresa, QStringLiteral("A")});
    for (int i = 0; i < rs.count(); ++i) dbcbo_funcionario->addItem(rs.at(i, 1).toString(), rs.at(i, 0).toInt());
    // Qt selects the first item added to an empty combo, so the index must be set again. findData
    // gives -1 when the former employee is no longer listed or none was chosen, and the combo then
    // shows no selection instead of the first name.
    dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(escolhido));
    // The focus moves on the first activation or when the date box holds nothing but separators
    // and blanks. On a later return a half-typed date stays as it is, and so does the focus; a
    // valid date is never replaced by today's.
    if (!ativada_ || msk_data_emissao->text().trimmed().remove(u'/').remove(u'_').isEmpty()) {
        if (!kvt::shell::DataDoCampo(msk_data_emissao).isValid())
            msk_data_emissao->setText(kvt::clock::today().toString(QStringLiteral("dd/MM/yyyy")));
        dbcbo_funcionario->setFocus();
    }
    ativada_ = true;
    cEmpresa empresa;
    if (!empresa.LocalizarCodigo(gEmpresa)) {
        kvt::ui::MsgBox(QStringLiteral("Empresa não cadastrada!"), kvt::ui::vbInformation, QStringLiteral("Atenção"));
        // The zero timer puts the close off until control is back in the event loop, so the window
        // isn't closed from inside its own activation handler.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void CartaMedida::msk_data_emissao_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) dbcbo_funcionario->setFocus();
}

void CartaMedida::dbcbo_funcionario_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) txt_motivo[0]->setFocus();
}

// The combo is only as fresh as the last activation, so the chosen code is looked up again in the
// register. A miss only warns: the selection stays and the focus isn't pulled back.
void CartaMedida::dbcbo_funcionario_LostFocus()
{
    const int codigo = funcionarioDaLista();
    if (codigo <= 0) return;
    cFuncionario f;
    if (!f.LocalizarCodigo(gEmpresa, codigo))
        kvt::ui::MsgBox(QStringLiteral("Funcionário não cadastrado!"), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Integridade!"));
}

void CartaMedida::txt_dias_KeyPress(int& keyAscii)
{
    // Enter is handled before the digit filter and returns at once, so the filter sees only the
    // other keys.
    if (enter(keyAscii)) {
        txt_motivo[0]->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

// Walks the reason lines in order, 0 to 3; Enter on the last one, index 3, goes on to the first
// witness.
void CartaMedida::txt_motivo_KeyPress(int indice, int& keyAscii)
{
    if (!enter(keyAscii)) return;
    if (indice < 3) txt_motivo[indice + 1]->setFocus();
    else txt_testemunha[0]->setFocus();
}

void CartaMedida::txt_testemunha_KeyPress(int indice, int& keyAscii)
{
    if (!enter(keyAscii)) return;
    if (indice == 0) txt_testemunha[1]->setFocus();
    else cmd_visualizar->setFocus();
}

void CartaMedida::cmd_data_emissao_Click()
{
    kvt::shell::CalendarioDaCaixa(msk_data_emissao);
    dbcbo_funcionario->setFocus();
}

// Stops at the first failure, date before employee, and returns whatever RecusaCampo gives. The
// days, reasons and witnesses aren't checked here and may be blank.
bool CartaMedida::ValidaCampos()
{
    auto falha = [](QWidget* campo, const QString& t) {
        return kvt::shell::RecusaCampo(t, campo, QStringLiteral("Atenção!"));
    };
    if (!kvt::shell::DataDoCampo(msk_data_emissao).isValid())
        return falha(msk_data_emissao, QStringLiteral("Informe a data de emissão."));
    if (funcionarioDaLista() <= 0) return falha(dbcbo_funcionario, QStringLiteral("Selecione um funcionario."));
    return true;
}

// A false result from the base class leaves the register untouched. A failed write in GravaMedida
// shows its own message and doesn't change the result, since the letter is already out by then.
bool CartaMedida::GeraRelatorio(bool imprimir)
{
    if (!TelaRelatorio::GeraRelatorio(imprimir)) return false;
    GravaMedida();
    return true;
}

// The letter's values travel as typed values: a quote in a reason or a witness is printed as
// typed, there is no formula text to escape.
kvt::shell::PedidoRelatorio CartaMedida::MontaPedido()
{
    kvt::shell::PedidoRelatorio p;
    p.arquivo = suspensao_ ? QStringLiteral("\\VB5\\Kvt\\Data\\lst_suspencao.rpt")
                           : QStringLiteral("\\VB5\\Kvt\\Data\\lst_advertencia.rpt");
    // One parsed date feeds both f_data_hoje, as dd/MM/yyyy, and f_data, as the text LocalEData
    // builds.
    const QDate emissao = kvt::shell::DataDoCampo(msk_data_emissao);
    p.valores.insert(QStringLiteral("f_empresa"), gNomeEmpresa);
    p.valores.insert(QStringLiteral("f_data_hoje"), emissao.toString(QStringLiteral("dd/MM/yyyy")));
    if (suspensao_) {
        cEmpresa empresa;
        empresa.LocalizarCodigo(gEmpresa);
        p.valores.insert(QStringLiteral("f_cgc"), empresa.CGC);
        p.valores.insert(QStringLiteral("f_inscricao"), empresa.InscricaoEstadual);
        // The four parts are trimmed and joined, then closed with a full stop: E, B, C and SP give
        // "E - B - C - SP.". An empty part still keeps its separators.
        p.valores.insert(QStringLiteral("f_endereco"),
                         QStringList{empresa.Endereco.trimmed(), empresa.Bairro.trimmed(), empresa.Cidade.trimmed(),
                                     empresa.UF.trimmed()}
                                 .join(QStringLiteral(" - ")) +
                             u'.');
        // Going through a number normalises the text: "05" prints as 5 and a blank box as 0, the
        // same value GravaMedida stores.
        p.valores.insert(QStringLiteral("f_dias"), QString::number(txt_dias->text().trimmed().toInt()));
    }
    for (int i = 0; i < 4; ++i) p.valores.insert(QStringLiteral("f_motivo_%1").arg(i + 1), txt_motivo[i]->text());
    p.valores.insert(QStringLiteral("f_data"), LocalEData(emissao));
    for (int i = 0; i < 2; ++i) p.valores.insert(QStringLiteral("f_testemunha_%1").arg(i + 1), txt_testemunha[i]->text());
    // These two values pick the employee's row for the report; the text of the letter travels in
    // valores instead.
    p.selecao = {{QStringLiteral("empresa"), gEmpresa}, {QStringLiteral("funcionario"), funcionarioDaLista()}};
    return p;
}

// Looks the record up first to choose between update and insert. The key is company, date and
// employee without the type, so a suspension issued on the date of a warning to the same employee
// replaces it.
void CartaMedida::GravaMedida()
{
    const QDate emissao = kvt::shell::DataDoCampo(msk_data_emissao);
    const int codigo = funcionarioDaLista();
    cMovimentoAdvertenciaSuspencao m;
    const bool existe = m.LocalizarCodigo(gEmpresa, emissao, codigo);
    m.Empresa = gEmpresa;
    m.Data = emissao;
    m.CodigoFuncionario = codigo;
    m.Tipo = suspensao_ ? QStringLiteral("S") : QStringLiteral("A");
    // The flag must be tested first, because txt_dias is null on the warning screen; a warning is
    // stored with 0 days.
    m.Dias = suspensao_ ? txt_dias->text().trimmed().toInt() : 0;
    m.Motivo1 = txt_motivo[0]->text();
    m.Motivo2 = txt_motivo[1]->text();
    m.Motivo3 = txt_motivo[2]->text();
    m.Motivo4 = txt_motivo[3]->text();
    const QString titulo = QStringLiteral("Erro de Integridade!");
    if (existe) {
        if (!m.Alterar(gEmpresa, emissao, codigo))
            kvt::ui::MsgBox(QStringLiteral("Erro ao alterar Advertencia/Suspenção"), kvt::ui::vbCritical, titulo);
    } else if (!m.Incluir()) {
        kvt::ui::MsgBox(QStringLiteral("Erro ao incluir Advertencia/Suspenção"), kvt::ui::vbCritical, titulo);
    }
}

}  // namespace kvt::staff
