/*
 * Works out one fuel's stock balance for one day and shows the loss or surplus against the next
 * day's measurement. The constructor fixes the four table names from the user's record set, and
 * they stay the same for the life of the dialog. Ok and the two day buttons go through
 * ValidaCampos, which fills data_ and combustivel_ from the boxes, and then through ConsultaDia,
 * which reads the database by those two fields. ConsultaDia therefore relies on a validation
 * having just succeeded. For the LMC user that validation also asks whether the book still admits
 * the day.
 */
#include "fuel/consulta_lmc.h"

#include "fuel/conjunto_combustivel.h"
#include "fuel/frm_emissao_lmc.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cCombustivel.h"
#include "records/cEntradaCombustivel.h"
#include "records/cLivroLmc.h"
#include "records/cMedicaoCombustivel.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/tela_cadastro.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::fuel {

using kvt::Currency;
using kvt::shell::Botao;
using kvt::shell::DataTexto;
using kvt::shell::TeclaEnter;
namespace ui = kvt::ui;

namespace {

const QString kTela = QStringLiteral("consulta_lmc");
const QString kLitrosConsulta = QStringLiteral("###,##0.00");
const QString kAtencaoConsulta = QStringLiteral("Atenção!");
// A sum of the fuel's rows of the day in one of the set's tables (0 when none); `mais` narrows
// the rows further.
Currency SomaDia(const QString& tabela, const QString& coluna, const QString& combustivel, const QDate& dia,
                 const QString& mais = QString())
{
    // Table, column and the extra condition are joined into the statement as text, so callers must
    // pass fixed names from the code; the company, the fuel and the day are bound as parameters.
    const auto f = gConexao->ExecutaEscalar(QStringLiteral("SELECT SUM(") + coluna + QStringLiteral(") FROM ") + tabela +
                                                QStringLiteral(" WHERE Empresa = ? AND [Tipo de Combustivel] = ? AND Data = ?") +
                                                (mais.isEmpty() ? QString() : QStringLiteral(" AND ") + mais),
                                            {gEmpresa, combustivel, dia});
    // SUM over no rows gives NULL in SQL, so a day without movement counts as zero litres in the
    // balance.
    return f.isNull() ? Currency() : f.toCurrency();
}

QLabel* Valor(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // Needed for the closing stock's label: without the fill, the white or red Window colour that
    // ConsultaDia puts in its palette would not be painted.
    l->setAutoFillBackground(true);
    l->setMinimumWidth(110);
    return l;
}

}  // namespace

consulta_lmc::consulta_lmc(QWidget* parent) : QDialog(parent)
{
    setObjectName(kTela);
    setWindowTitle(QStringLiteral("Consulta Dados do L.M.C."));
    // Every figure from the user's own set: another user's measurement never takes the LMC sales.
    const ConjuntoCombustivel conjunto = ConjuntoCombustivelDoUsuario();
    // The set is asked for without the fiscal flag, so the sales come from the LMC or the cash
    // pump table, even at a station that uses the fiscal set.
    tabelaMedicao_ = conjunto.medicoes;
    tabelaEntrada_ = conjunto.entradas;
    tabelaBomba_ = conjunto.bombas;
    tabelaAfericao_ = conjunto.afericoes;

    auto* dados = new QGroupBox(this);
    dados->setObjectName(QStringLiteral("frm_dados"));
    auto* g = new QGridLayout(dados);
    msk_data_i = new QLineEdit(dados);
    msk_data_i->setObjectName(QStringLiteral("msk_data_i"));
    msk_data_i->setMaxLength(10);
    cmd_data_i = Botao(dados, "cmd_data_i", QStringLiteral("..."));
    cbo_combustivel = new QComboBox(dados);
    cbo_combustivel->setObjectName(QStringLiteral("cbo_combustivel"));
    cbo_combustivel->addItems(CombustiveisLmc(QStringLiteral("Nome")));
    // Filling an empty combo box selects its first item; going back to -1 makes the user choose,
    // and -1 is what the handlers and ValidaCampos test for "no fuel".
    cbo_combustivel->setCurrentIndex(-1);
    cbo_distribuicao = new QComboBox(dados);
    cbo_distribuicao->setObjectName(QStringLiteral("cbo_distribuicao"));
    cbo_distribuicao->addItems({QStringLiteral("Nenhuma"), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("+ / -")});
    txtZerarTanque = new QLineEdit(dados);
    txtZerarTanque->setObjectName(QStringLiteral("txtZerarTanque"));
    txtZerarTanque->setMaxLength(1);
    auto* rotuloData = new QLabel(QStringLiteral("&Data inicial"), dados);
    rotuloData->setBuddy(msk_data_i);
    auto* rotuloCombustivel = new QLabel(QStringLiteral("&Combustível"), dados);
    rotuloCombustivel->setBuddy(cbo_combustivel);
    lbl_distribuicao = new QLabel(QStringLiteral("&Fazer distribuição"), dados);
    lbl_distribuicao->setObjectName(QStringLiteral("lbl_distribuicao"));
    lbl_distribuicao->setBuddy(cbo_distribuicao);
    lbl_zerar_tanque = new QLabel(QStringLiteral("&Tanque a Zerar"), dados);
    lbl_zerar_tanque->setBuddy(txtZerarTanque);
    g->addWidget(rotuloData, 0, 0);
    g->addWidget(msk_data_i, 0, 1);
    g->addWidget(cmd_data_i, 0, 2);
    g->addWidget(rotuloCombustivel, 1, 0);
    g->addWidget(cbo_combustivel, 1, 1, 1, 2);
    g->addWidget(lbl_distribuicao, 2, 0);
    g->addWidget(cbo_distribuicao, 2, 1, 1, 2);
    g->addWidget(lbl_zerar_tanque, 3, 0);
    g->addWidget(txtZerarTanque, 3, 1);
    // The distribution draws losses and surpluses that nobody measured: it is not offered.
    for (QWidget* w : {static_cast<QWidget*>(lbl_distribuicao), static_cast<QWidget*>(cbo_distribuicao),
                       static_cast<QWidget*>(lbl_zerar_tanque), static_cast<QWidget*>(txtZerarTanque)})
        w->setVisible(false);

    frm_resumo = new QGroupBox(QStringLiteral("Resumo do Período Informado"), this);
    frm_resumo->setObjectName(QStringLiteral("frm_resumo"));
    auto* r = new QGridLayout(frm_resumo);
    lbl_estoque_abertura = Valor(frm_resumo, "lbl_estoque_abertura");
    lbl_total_recebido = Valor(frm_resumo, "lbl_total_recebido");
    lbl_afericao = Valor(frm_resumo, "lbl_afericao");
    lbl_vendas_dia = Valor(frm_resumo, "lbl_vendas_dia");
    lbl_estoque_escritural = Valor(frm_resumo, "lbl_estoque_escritural");
    lbl_estoque_fechamento = Valor(frm_resumo, "lbl_estoque_fechamento");
    txt_perdas_sobras = new QLineEdit(frm_resumo);
    txt_perdas_sobras->setObjectName(QStringLiteral("txt_perdas_sobras"));
    txt_perdas_sobras->setReadOnly(true);
    txt_perdas_sobras->setAlignment(Qt::AlignRight);
    // The order of the pairs is the order of the rows on the screen, from the opening stock down
    // to the loss or surplus.
    const std::pair<const char*, QWidget*> linhas[] = {
        {"Estoque de Abertura", lbl_estoque_abertura},   {"Total Recebido", lbl_total_recebido},
        {"Total das Aferições", lbl_afericao},           {"Total das Vendas", lbl_vendas_dia},
        {"Estoque Escritural", lbl_estoque_escritural}, {"Estoque Fechamento", lbl_estoque_fechamento},
        {"- &Perdas + Sobras", txt_perdas_sobras}};
    int n = 0;
    for (const auto& [rotulo, campo] : linhas) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), frm_resumo);
        l->setBuddy(campo);
        r->addWidget(l, n, 0);
        // The increment comes with the second widget, so the label and its value share a row and
        // the next pair starts a new one.
        r->addWidget(campo, n++, 1);
    }

    cmd_ok = Botao(this, "cmd_ok", QStringLiteral("&Ok"), QStringLiteral("Consulta (F11)"));
    cmd_sair = Botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("Sair (F6)"));
    cmd_mais = Botao(this, "cmd_mais", QStringLiteral("&+"), QStringLiteral("Dia seguinte"));
    cmd_menos = Botao(this, "cmd_menos", QStringLiteral("&-"), QStringLiteral("Dia anterior"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {cmd_menos, cmd_mais, cmd_ok, cmd_sair}) botoes->addWidget(b);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(dados);
    raiz->addWidget(frm_resumo);
    raiz->addLayout(botoes);
    // Tab goes from the date to the fuel and on to Ok, passing over the calendar button.
    setTabOrder(msk_data_i, cbo_combustivel);
    setTabOrder(cbo_combustivel, cmd_ok);

    eventos_ = new kvt::shell::EventWiring(this);
    eventos_->load([this] {
            CentralizaForm(this);
            GravaAuditoria(1, kTela, kvt::shell::AuditoriaAbertura, QString());
        })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .lostFocus(msk_data_i, [this] { msk_data_i_LostFocus(); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .lostFocus(cbo_combustivel, [this] { cbo_combustivel_LostFocus(); })
        .keyPress(cbo_combustivel, [this](int& k) { cbo_combustivel_KeyPress(k); })
        .gotFocus(txt_perdas_sobras, [this] { txt_perdas_sobras_GotFocus(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_mais, [this] { cmd_mais_Click(); })
        .click(cmd_menos, [this] { cmd_menos_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void consulta_lmc::Form_KeyDown(int& keyCode, int) { kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair); }

void consulta_lmc::msk_data_i_GotFocus()
{
    // A text that is no date, an empty one included, gives way to the default date; a valid date
    // already typed is kept. The first two characters are then selected, so that typing replaces
    // them.
    if (!EhData(msk_data_i->text())) msk_data_i->setText(DataTexto(gDataDef));
    msk_data_i->setSelection(0, 2);
}

void consulta_lmc::msk_data_i_LostFocus()
{
    const QString texto = FormataData(msk_data_i->text());
    // An incomplete or wrong date is left as typed and without a message: data_ keeps its former
    // value, and the user is told when ValidaCampos runs.
    if (!EhData(texto)) return;
    msk_data_i->setText(texto);
    data_ = LeData(texto);
    // The focus is sent to the fuel just while none is chosen; otherwise it goes where the user
    // was heading.
    if (cbo_combustivel->currentIndex() < 0) cbo_combustivel->setFocus();
}

void consulta_lmc::msk_data_i_KeyPress(int& k) { if (TeclaEnter(k)) cmd_ok->setFocus(); }
void consulta_lmc::cbo_combustivel_KeyPress(int& k) { if (TeclaEnter(k)) cmd_ok->setFocus(); }

void consulta_lmc::cbo_combustivel_LostFocus()
{
    if (cbo_combustivel->currentIndex() < 0) return;
    // The first two characters of the item's text are taken as the fuel code, so the list's items
    // must begin with it, blank included for a one-letter code such as "G ".
    combustivel_ = cbo_combustivel->currentText().left(2);
    cmd_ok->setFocus();
}

// The loss or surplus is the measurements', never typed: the box hands the focus on.
void consulta_lmc::txt_perdas_sobras_GotFocus() { cmd_mais->setFocus(); }

void consulta_lmc::cmd_data_i_Click()
{
    // The calendar writes its choice into the box, so data_ is read back from there at once
    // instead of waiting for the box to lose the focus.
    if (kvt::shell::CalendarioDaCaixa(msk_data_i) != kvt::shell::EscolhaCalendario::Nenhuma) data_ = LeData(msk_data_i->text());
}

// Checks the date, then the fuel, then the book's release, and stops at the first failure with the
// focus on the box to correct. The fields are assigned as the checks go: when the release is
// refused, data_ already holds the refused day. A caller that must keep the previous day has to
// save it first, as anda does.
bool consulta_lmc::ValidaCampos()
{
    const QString texto = FormataData(msk_data_i->text());
    if (!EhData(texto)) {
        ui::MsgBox(QStringLiteral("Informe a data inicial."), ui::vbInformation, kAtencaoConsulta);
        msk_data_i->setFocus();
        return false;
    }
    data_ = LeData(texto);
    if (cbo_combustivel->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Selecione um combustível."), ui::vbInformation, kAtencaoConsulta);
        cbo_combustivel->setFocus();
        return false;
    }
    // Read again from the list, because the handler that also sets it runs on a loss of focus,
    // which a consultation should not depend on.
    combustivel_ = cbo_combustivel->currentText().left(2);
    if (!ValidaLiberacaoLMC()) {
        msk_data_i->setFocus();
        return false;
    }
    return true;
}

bool consulta_lmc::ValidaLiberacaoLMC()
{
    // The book's release binds the LMC user alone; others consult any day.
    if (!UsuarioLmc()) return true;
    cLivroLmc livro;
    const QString r = livro.BuscaLiberacaoLmc(gEmpresa, combustivel_, data_);
    // "NAO" is the one answer that lets the day through. "SIM" means the book is concluded on it
    // and "**" that no pages are registered; both are told and refused, and a different answer is
    // refused without a message.
    if (r == u"NAO") return true;
    if (r == u"SIM")
        ui::MsgBox(QStringLiteral("O LMC está concluído nesta data."), ui::vbCritical, QStringLiteral("LMC concluído!"));
    else if (r == u"**")
        ui::MsgBox(QStringLiteral("O LMC não está com páginas cadastradas."), ui::vbCritical, QStringLiteral("Página não cadastrada!"));
    return false;
}

void consulta_lmc::cmd_ok_Click()
{
    if (ValidaCampos()) ConsultaDia();
}

// Moves the date by `dias` and consults the new day as Ok would, with the same checks. From
// 31/01/2024, "+" tries 01/02/2024, since addDays carries over month and year ends. If the box
// holds no valid date nothing is moved, and ValidaCampos tells the user.
void consulta_lmc::anda(int dias)
{
    // A refused day leaves the date shown with the figures shown.
    const QString mostrada = msk_data_i->text();
    // Saved along with the text because ValidaCampos overwrites data_ before it asks for the
    // release; restoring just the box would leave the field on the refused day.
    const QDate consultada = data_;
    const QString texto = FormataData(mostrada);
    if (EhData(texto)) msk_data_i->setText(DataTexto(LeData(texto).addDays(dias)));
    if (ValidaCampos()) {
        ConsultaDia();
        return;
    }
    msk_data_i->setText(mostrada);
    data_ = consultada;
}

void consulta_lmc::cmd_mais_Click() { anda(1); }
void consulta_lmc::cmd_menos_Click() { anda(-1); }

void consulta_lmc::cmd_sair_Click()
{
    GravaAuditoria(1, kTela, kvt::shell::AuditoriaFechamento, QString());
    close();
}

// The opening is the measurement of the day itself and the closing is that of the following day,
// so two consecutive days share a figure: the closing of one is the opening of the next. Missing
// measurements are told but do not stop the consultation; a fuel missing from the register does,
// and the labels then keep their earlier figures.
void consulta_lmc::ConsultaDia()
{
    const QDate amanha = data_.addDays(1);
    // Both days' measurements of the fuel in one statement.
    Currency abertura, fechamento;
    bool temAbertura = false, temFechamento = false;
    {
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Data, COUNT(*), SUM(Quantidade) FROM ") + tabelaMedicao_ +
                                                    QStringLiteral(" WHERE Empresa = ? AND [Tipo de Combustivel] = ? AND Data >= ?"
                                                                   " AND Data <= ? GROUP BY Data"),
                                                {gEmpresa, combustivel_, data_, amanha});
        // Grouping by date gives no more than one row for each of the two days. A day without a
        // row leaves its flag false and its quantity at zero, so a missing opening enters the
        // balance as zero.
        for (int i = 0; i < rs.count(); ++i) {
            // The statement's range holds just data_ and the day after, so a row that is not
            // today's is the closing.
            const bool hoje = rs.at(i, 0).toDate() == data_;
            (hoje ? temAbertura : temFechamento) = rs.at(i, 1).toInt() > 0;
            (hoje ? abertura : fechamento) = rs.at(i, 2).toCurrency();
        }
    }
    if (!temAbertura)
        ui::MsgBox(QStringLiteral("Não existe medição de combustíveis de abertura nesta data!"), ui::vbInformation, kAtencaoConsulta);
    if (!temFechamento)
        ui::MsgBox(QStringLiteral("Não existe medição de combustíveis de fechamento para esta data!"), ui::vbInformation, kAtencaoConsulta);
    {
        cCombustivel c;
        if (!c.LocalizarCodigo(gEmpresa, combustivel_)) {
            ui::MsgBox(QStringLiteral("Combustível inexistente"), ui::vbInformation, QStringLiteral("Erro de Consistência de Dados"));
            cbo_combustivel->setFocus();
            return;
        }
    }
    // Received on the day the fuel entered the tank, as the book page takes it; an inventory row
    // is a count, not a delivery.
    const Currency recebido =
        SomaDia(tabelaEntrada_, QStringLiteral("Quantidade"), combustivel_, data_, cEntradaCombustivel::CondicaoCompra());
    const Currency afericao = SomaDia(tabelaAfericao_, QStringLiteral("Quantidade"), combustivel_, data_);
    const Currency vendas = SomaDia(tabelaBomba_, QStringLiteral("[Quantidade da Saida]"), combustivel_, data_);
    // Book stock: what the tank should hold at the end of the day. With an opening of 10.000
    // litres, 5.000 received, 20 calibrated and 3.000 sold it is 12.020; a measured closing of
    // 12.000 then gives -20, a loss, while 12.050 would give a surplus of 30.
    const Currency escritural = abertura + recebido + afericao - vendas;
    lbl_estoque_abertura->setText(Format(abertura, kLitrosConsulta));
    lbl_total_recebido->setText(Format(recebido, kLitrosConsulta));
    lbl_vendas_dia->setText(Format(vendas, kLitrosConsulta));
    lbl_afericao->setText(Format(afericao, kLitrosConsulta));
    lbl_estoque_escritural->setText(Format(escritural, kLitrosConsulta));
    lbl_estoque_fechamento->setText(Format(fechamento, kLitrosConsulta));
    // The part after the semicolon formats negative values, so a loss keeps its minus sign.
    txt_perdas_sobras->setText(Format(fechamento - escritural, QStringLiteral("###,##0.00;-###,##0.00")));
    QPalette cor = lbl_estoque_fechamento->palette();
    // White is set again on each consultation, so that the red of a negative closing does not stay
    // on when the next day is shown.
    cor.setColor(QPalette::Window, Qt::white);
    // The closing must be in whole litres: 12.000,50 differs from its rounding and is told. This
    // test comes first, so a negative closing with a fraction gets this message and not the red
    // background. With no closing measured the value is zero and passes both tests.
    if (fechamento.round(0) != fechamento) {
        ui::MsgBox(QStringLiteral("Estoque de fechamento tem que ser numero redondo."), ui::vbOKOnly, QString());
    } else if (fechamento < Currency()) {
        cor.setColor(QPalette::Window, Qt::red);
        ui::MsgBox(QStringLiteral("Estoque de fechamento tem que ser positivo."), ui::vbOKOnly, QString());
    }
    lbl_estoque_fechamento->setPalette(cor);
    // Giving the focus to the loss box runs its handler, which passes it on to "+", ready for the
    // next day.
    if (temFechamento) {
        txt_perdas_sobras->selectAll();
        txt_perdas_sobras->setFocus();
        return;
    }
    // No closing measured: the book stock stands for it, and the day's measurement is left to the
    // measurement screen; nothing is written here.
    lbl_estoque_fechamento->setText(Format(escritural, kLitrosConsulta));
    // With the book stock shown as the closing, the difference is zero by definition; this
    // replaces the figure computed above from a closing of zero.
    txt_perdas_sobras->setText(QStringLiteral("0,00"));
}

}  // namespace kvt::fuel
