/*
 * Builds three credit card reports: a list of movements, a summary by day and an analysis by
 * station. On each screen the constructor fills the lists and wires the events, the first
 * activation sets default dates and choices, ValidaCampos refuses incomplete input, and
 * GeraRelatorio turns the fields into queries and hands EmiteRoteiro a function that writes the
 * script. That function tracks the page through the script's page and line counters and answers
 * whether there is a report to show. Lines are made by writing values into fixed-width masks at
 * 1-based columns, so rules, masks and headings must change together.
 */
#include "receivables/relatorios_cartao.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "receivables/cartoes_receber.h"
#include "records/cCartaoCredito.h"
#include "records/cMovimentoCartaoCredito.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <functional>
#include <map>

namespace kvt::receivables {

using kvt::Currency;
using kvt::shell::ComBanner;
using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;
namespace ui = kvt::ui;

namespace {

// Gives ten characters, the width of the date fields in the masks below.
const QString kDataRc = QStringLiteral("dd/mm/yyyy");
// An amount up to 9,999,999.99 takes 12 characters, exactly the width of an amount column in the
// sales summary.
const QString kValorRc = QStringLiteral("#,###,##0.00");

// The parent widget owns the list, so nothing here has to delete it.
QComboBox* listaRc(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// Text and data both hold the shift number, and index 0 is shift 1, index 3 shift 4; the
// Form_Activate methods choose their defaults by these indexes.
void turnosRc(QComboBox* c)
{
    for (int p = 1; p <= 4; ++p) c->addItem(QString::number(p), p);
}

// The shift range of a report: both chosen, the final not before the initial (as text).
bool validaTurnosRc(QComboBox* inicial, QComboBox* final_, const std::array<QString, 3>& mensagens,
                    const std::function<bool(QWidget*, const QString&)>& recusa)
{
    // An index below 0 means that nothing is chosen. The three messages go in the order of the
    // checks: initial missing, final missing, range reversed.
    if (inicial->currentIndex() < 0) return recusa(inicial, mensagens[0]);
    if (final_->currentIndex() < 0) return recusa(final_, mensagens[1]);
    // Comparing as text is right only while a shift is a single digit: "10" would sort before "2".
    // Equal shifts pass, so 2 to 2 selects one shift.
    if (final_->currentText() < inicial->currentText()) return recusa(final_, mensagens[2]);
    return true;
}

// --- Movement list --------------------------------------------------------------------------

const QString kRegraLista =
    kvt::shell::Regua(137, {12, 20, 27, 41, 52, 70, 93});
// The numbers are the columns of the inner separators, the same as in kRegraLista; the values of a
// row must stay between them, such as the date in 2 to 11 before the bar at 12.
const QString kMolduraLista = kvt::shell::Moldura(137, {12, 20, 27, 41, 52, 70, 93});

}  // namespace

lst_movimento_cartao::lst_movimento_cartao(QWidget* parent)
    : RelatorioComDatas(QStringLiteral("lst_movimento_cartao"), QStringLiteral("Emissão dos Cartões de Crédito"), true, parent)
{
    // The names and order of the lists matter to the code further down: each one is created on
    // frm_dados first and then given its row by linha.
    cbo_periodo_i = listaRc(frm_dados, "cbo_periodo_i");
    cbo_periodo_f = listaRc(frm_dados, "cbo_periodo_f");
    cbo_tipo_movimento = listaRc(frm_dados, "cbo_tipo_movimento");
    cbo_cartao_credito = listaRc(frm_dados, "cbo_cartao_credito");
    linha(QStringLiteral("Período &Inicial"), cbo_periodo_i);
    linha(QStringLiteral("&Período Final"), cbo_periodo_f);
    linha(QStringLiteral("&Caixa"), cbo_tipo_movimento);
    linha(QStringLiteral("Car&tão"), cbo_cartao_credito);
    turnosRc(cbo_periodo_i);
    turnosRc(cbo_periodo_f);
    int i = 0;
    // The data counts 0 to 3 along with the digit in the text. GeraRelatorio filters by that data,
    // so a new entry has to keep its place in the sequence.
    for (const char* t : {"0 Todos os Caixas", "1 Caixa de Combustíveis", "2 Caixa de Óleo/Diversos", "3 Caixa da Borr./Lavador"})
        cbo_tipo_movimento->addItem(QString::fromUtf8(t), i++);
    // The entry with data 0 stands first because Form_Activate selects index 0, and GeraRelatorio
    // adds a brand condition only for data above 0.
    cbo_cartao_credito->addItem(QStringLiteral("Todos os Cartões"), 0);
    CarregaCartoes(cbo_cartao_credito);
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { Calendario(msk_data, msk_data_i, cbo_periodo_i, QStringLiteral(" ")); })
        .click(cmd_data_i, [this] { Calendario(msk_data_i, msk_data_f, cbo_periodo_i, QStringLiteral(" ")); })
        .click(cmd_data_f, [this] { Calendario(msk_data_f, cbo_periodo_i, cbo_periodo_i, QStringLiteral(" ")); })
        .keyPress(cbo_periodo_i, [this](int& k) {
            // Enter on the initial shift copies it to the final one, so a report of a single shift
            // needs one choice. That is why this list is handled here and is absent from the chain
            // below.
            if (!kvt::shell::TeclaEnter(k)) return;
            cbo_periodo_f->setCurrentIndex(cbo_periodo_i->currentIndex());
            cbo_periodo_f->setFocus();
        });
    EnterPassaPara(eventos(), {{msk_data, msk_data_i}, {msk_data_i, msk_data_f}, {msk_data_f, cbo_periodo_i},
                        {cbo_periodo_f, cbo_tipo_movimento}, {cbo_tipo_movimento, cbo_cartao_credito},
                        {cbo_cartao_credito, cmd_imprimir}});
}

void lst_movimento_cartao::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // An invalid emission date marks the first activation; later ones leave the user's period and
    // choices as they are.
    if (!dataEmissao().isValid()) {
        msk_data->setText(Format(gDataDef, kDataRc));
        // Both ends default to the day before gDataDef: with 01/03/2024 the list covers 29/02/2024
        // alone.
        msk_data_i->setText(Format(gDataDef.addDays(-1), kDataRc));
        msk_data_f->setText(Format(gDataDef.addDays(-1), kDataRc));
        // Both lists start at shift 1, so the default covers that shift only and not the whole
        // day.
        cbo_periodo_i->setCurrentIndex(0);
        cbo_periodo_f->setCurrentIndex(0);
        cbo_tipo_movimento->setCurrentIndex(0);
        cbo_cartao_credito->setCurrentIndex(0);
        cbo_periodo_i->setFocus();
    }
    // Takes one override cursor off the application's stack; Qt does nothing when the stack is
    // empty.
    QApplication::restoreOverrideCursor();
}

bool lst_movimento_cartao::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    // Lends the screen's own Recusa to the free function validaTurnosRc, which has no access to
    // the screen.
    const auto recusa = [this](QWidget* campo, const QString& m) { return Recusa(campo, m); };
    // Since equal shifts are accepted, the third message names the number below the initial shift:
    // for 3 it says greater than 2. The text is built even when no initial shift is chosen, but
    // then the first message is the one used.
    if (!validaTurnosRc(cbo_periodo_i, cbo_periodo_f,
                  {QStringLiteral("Escolha o período inicial."), QStringLiteral("Escolha o período final."),
                   QStringLiteral("O periodo final deve ser maior que ") +
                       QString::number(cbo_periodo_i->currentText().toInt() - 1) + QStringLiteral(".")},
                  recusa))
        return false;
    // The brand list is not checked here: with nothing chosen its data reads as 0, which
    // GeraRelatorio takes as all brands.
    if (cbo_tipo_movimento->currentIndex() < 0) return Recusa(cbo_tipo_movimento, QStringLiteral("Escolha o tipo de movimento."));
    return true;
}

QWidget* lst_movimento_cartao::FocoDepois(bool, bool) { return cmd_sair; }

bool lst_movimento_cartao::GeraRelatorio(bool imprimir)
{
    // The left join keeps movements whose brand has no record; their name comes back null and is
    // replaced when the row is written. The columns are read by position below, so their order
    // must not change alone.
    QString sql = QStringLiteral(
        "SELECT m.[Data de Emissao], m.Periodo, m.[Numero do Lancamento], m.[Data do Vencimento], m.Valor,"
        " m.[Numero do Cartao], m.[Codigo do Cartao], c.Nome"
        "  FROM Movimento_Cartao_Credito m LEFT JOIN Cartao_Credito c ON c.Codigo = m.[Codigo do Cartao]"
        " WHERE m.Empresa = ? AND m.[Data de Emissao] >= ? AND m.[Data de Emissao] <= ? AND m.Periodo >= ? AND m.Periodo <= ?");
    // The values follow the order of the question marks. The optional conditions below append
    // their text and their value together to keep the two in step.
    kvt::db::Params p{gEmpresa, dataInicial(), dataFinal(), cbo_periodo_i->currentText(), cbo_periodo_f->currentText()};
    const int cartao = cbo_cartao_credito->currentData().toInt();
    if (cartao > 0) {
        sql += QStringLiteral(" AND m.[Codigo do Cartao] = ?");
        p.push_back(cartao);
    }
    const int caixa = cbo_tipo_movimento->currentData().toInt();
    if (caixa > 0) {
        sql += QStringLiteral(" AND m.[Tipo do Movimento] = ?");
        // The type is passed as text, unlike the brand code above, which is passed as a number.
        p.push_back(QString::number(caixa));
    }
    // The order goes on last because the optional conditions still belong to the WHERE clause.
    // Rows then run by day, by shift and by entry number.
    sql += QStringLiteral(" ORDER BY m.[Data de Emissao], m.Periodo, m.[Numero do Lancamento]");
    const auto rs = gConexao->AbreRecordset(sql, p);
    // A failed query and an empty one end the same way, before any script is started.
    if (rs.failed() || rs.count() == 0) return false;
    // The function captures the record set and the other locals by reference, so it may be used
    // only while this call lasts.
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Movimento com Cartão de Crédito"), [&](RoteiroTexto& r) {
        auto cabecalho = [&] {
            r.iniciaPagina();
            r.cabecalho(kvt::shell::Regua(80));
            r.negrito(true);
            // The page number is joined into the mask first, then the company name is written from
            // column 3 over a width of 40, well short of the page text.
            r.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página, ") +
                                    Format(r.pagina(), QStringLiteral("000")) + QStringLiteral(" |"))
                            .escreve(3, gNomeEmpresa, 40));
            r.negrito(false);
            r.cabecalho(QStringLiteral("| RELAÇÃO DO MOVIMENTO DE CARTÃO DE CRÉDITO                Vudezov, ") + msk_data->text() +
                        QStringLiteral(" |"));
            r.cabecalho(LinhaModelo(QStringLiteral("| REFERENTE AO PERIODO DE.: __/__/____ A __/__/____                            |"))
                            .escreve(29, msk_data_i->text(), 10)
                            .escreve(42, msk_data_f->text(), 10));
            r.cabecalho(LinhaModelo(QStringLiteral("| CAIXA INICIAL...........: X    CAIXA FINAL..: X                              |"))
                            .escreve(29, cbo_periodo_i->currentText(), 1)
                            .escreve(49, cbo_periodo_f->currentText(), 1));
            // The table is 137 columns wide against 80 for the box above. At 17 characters an inch
            // that is about 8 inches, the same as 80 columns at 10 an inch, so the two line up.
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.cabecalho(kRegraLista);
            r.cabecalho(QStringLiteral("| EMISSÃO  |PERIODO|N.LANC|    CARTÃO   |VENCIMENTO| VALOR DO CARTÃO | NÚMERO DO CARTÃO     |"
                                       "                                           |"));
            r.cabecalho(kRegraLista);
        };
        r.abre();
        Currency total;
        for (int i = 0; i < rs.count(); ++i) {
            // Page 0 means that no page has begun, so the first record brings the first heading.
            if (r.pagina() == 0) cabecalho();
            else if (r.linhas() == 60) {
                // Lines written with imprime count towards the page and those written with
                // cabecalho do not. Every record writes one counted line, so the count meets 60
                // exactly and a page holds 60 records. The rule closes the box before the page
                // changes.
                r.cabecalho(ComBanner(kRegraLista, 95));
                r.diretiva(QStringLiteral("@@Printer.NewPage"));   // the heading starts the page
                cabecalho();
            }
            // The amount is kept as Currency for the total; only its text goes on the line.
            const Currency valor = rs.at(i, 4).toCurrency();
            const QString nome = rs.at(i, 7).isNull() ? QStringLiteral("** Não Cadastrado **") : rs.at(i, 7).toString();
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            // The numbers are columns of kMolduraLista. Amounts are placed by their right edge at
            // 68, one blank before the bar at 70, so the decimals align whatever their size.
            r.imprime(LinhaModelo(kMolduraLista)
                          .escreve(2, Format(rs.at(i, 0).toDate(), kDataRc))
                          .escreve(16, rs.at(i, 1).toString().trimmed(), 1)
                          .escreve(22, Format(rs.at(i, 2).toInt(), QStringLiteral("0000")))
                          .escreve(29, nome, 12)
                          .escreve(42, Format(rs.at(i, 3).toDate(), kDataRc))
                          .direita(68, Format(valor, kValorRc))
                          .escreve(72, Format(rs.at(i, 5).toInt(), QStringLiteral("0000"))));
            total += valor;
        }
        // A selection summing to nothing shows nothing.
        if (!(total > Currency())) return false;
        r.cabecalho(kRegraLista);
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        // The current height is kept in y_local because the text printed next moves the position;
        // setting it back puts the total row at the height where the table ended.
        r.diretiva(QStringLiteral("@@y_local = Printer.CurrentY"));
        r.diretiva(QStringLiteral("@@ImprimeTexto \"  \", 1, 2, 2, 1"));
        r.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        r.negrito(true);
        // This frame has bars only around the amount column. The label takes columns 40 to 50,
        // just before the bar at 52, and the total ends at 68 like the amounts above it.
        r.cabecalho(LinhaModelo(kvt::shell::Moldura(137, {52, 70})).escreve(40, QStringLiteral("*** TOTAL.:")).direita(68, Format(total, kValorRc)));
        // Goes back to the height of the total row and prints blanks to step down one line, so the
        // closing rule comes under the total.
        r.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        r.diretiva(QStringLiteral("@@Printer.Print   "));
        r.negrito(false);
        // The junctions at 52 and 70 match the bars of the total row, not those of the table.
        r.cabecalho(ComBanner(kvt::shell::Regua(137, {52, 70}), 95));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral(" "));
        return true;
    });
}

// --- Sales summary ----------------------------------------------------------------------------

namespace {

// The bars stand at columns 1, 12, 25, 38, 51 and 80. Amounts that end at 24, 37 and 50 therefore
// touch the bar on their right.
const QString kRegraResumo = QStringLiteral("+----------+------------+------------+------------+----------------------------+");
const QString kMolduraResumo = QStringLiteral("|          |            |            |            |                            |");

}  // namespace

EmissaoResumoVendaCartao::EmissaoResumoVendaCartao(QWidget* parent)
    : RelatorioComDatas(QStringLiteral("EmissaoResumoVendaCartao"), QStringLiteral("Resumo das Vendas de Cartão de Crédito"), true,
                        parent)
{
    cboCartaoCredito = listaRc(frm_dados, "cboCartaoCredito");
    optEmissao = new QRadioButton(QStringLiteral("Emissão"), frm_dados);
    optEmissao->setObjectName(QStringLiteral("optEmissao"));
    // Buttons with the same parent exclude each other in Qt, so with one checked from the start
    // GeraRelatorio can test optEmissao alone.
    optEmissao->setChecked(true);
    optVencimento = new QRadioButton(QStringLiteral("Vencimento"), frm_dados);
    optVencimento->setObjectName(QStringLiteral("optVencimento"));
    chkLinhaSeparadora = new QCheckBox(QStringLiteral("Imprime linha separadora"), frm_dados);
    chkLinhaSeparadora->setObjectName(QStringLiteral("chkLinhaSeparadora"));
    linha(QStringLiteral("&Cartão"), cboCartaoCredito);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(optEmissao);
    opcoes->addWidget(optVencimento);
    // These two rows hold a pair of buttons and a check box, so they are placed in the grid by
    // hand: the buttons on the next free row and the check box on the one after it.
    const int l = proximaLinha();
    auto* imprimirPor = new QLabel(QStringLiteral("I&mprimir por"), frm_dados);
    // The buddy makes the label's shortcut, Alt+M, move to the first button.
    imprimirPor->setBuddy(optEmissao);
    grade()->addWidget(imprimirPor, l, 0);
    grade()->addLayout(opcoes, l, 1, 1, 2);
    grade()->addWidget(chkLinhaSeparadora, l + 1, 1, 1, 2);
    // The text says 01 but the data is 0, and codigoCartao recognises this entry by its index.
    // Going by the text would confuse it with brand 1, so it must stay first.
    cboCartaoCredito->addItem(QStringLiteral("01 - Todos os Cartões"), 0);
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Cartao_Credito ORDER BY Nome"));
    // The code is written with two digits because codigoCartao reads it back from the first two
    // characters: brand 7 shows as "07 - " and its name. This holds for codes up to 99.
    for (int r = 0; r < rs.count(); ++r)
        cboCartaoCredito->addItem(Format(rs.at(r, 0).toInt(), QStringLiteral("00")) + QStringLiteral(" - ") + rs.at(r, 1).toString(),
                                  rs.at(r, 0).toInt());
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { Calendario(msk_data, msk_data_i, cboCartaoCredito, QString()); })
        .click(cmd_data_i, [this] { Calendario(msk_data_i, msk_data_f, cboCartaoCredito, QString()); })
        .click(cmd_data_f, [this] { Calendario(msk_data_f, cboCartaoCredito, cboCartaoCredito, QString()); })
        .lostFocus(cboCartaoCredito, [this] { cboCartaoCredito_LostFocus(); });
    // Enter on either button leads straight to the preview, as it does from the brand list.
    EnterPassaPara(eventos(), {{msk_data, msk_data_i}, {msk_data_i, msk_data_f}, {msk_data_f, cboCartaoCredito},
                        {cboCartaoCredito, cmd_visualizar}, {optEmissao, cmd_visualizar}, {optVencimento, cmd_visualizar}});
}

void EmissaoResumoVendaCartao::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // Past this point the activation is the first one; a valid emission date means that the fields
    // already hold the user's choices.
    if (dataEmissao().isValid()) return;
    // The emission date comes from the clock, while both ends of the period are worked out from
    // gDataDef.
    msk_data->setText(Format(kvt::clock::today(), kDataRc));
    msk_data_i->setText(PrimeiroDiaMesAnterior(gDataDef));
    msk_data_f->setText(UltimoDiaMesAnterior(gDataDef));
    // Qt selects the first item when an empty list is filled, so the choice is cleared here;
    // ValidaCampos then makes the user pick a brand or all of them.
    cboCartaoCredito->setCurrentIndex(-1);
    msk_data_i->setFocus();
}

// Answers 0 both for all brands and for no choice. Callers that must tell the two apart look at
// the index first.
int EmissaoResumoVendaCartao::codigoCartao() const
{
    // The first entry stands for every brand; any other carries its code in its first two characters.
    if (cboCartaoCredito->currentIndex() <= 0) return 0;
    // "07 - " and a name gives "07", which converts to 7.
    return cboCartaoCredito->currentText().left(2).toInt();
}

void EmissaoResumoVendaCartao::cboCartaoCredito_LostFocus()
{
    // Leaving the list with nothing chosen is allowed; the refusal waits for ValidaCampos.
    if (cboCartaoCredito->currentIndex() < 0) return;
    const int codigo = codigoCartao();
    cCartaoCredito c;
    // The list is filled once, in the constructor, so the brand is looked up again in case its
    // record has gone since. Code 0 is skipped because it stands for all brands and has no record
    // to find.
    if (codigo > 0 && !c.LocalizarCodigo(codigo)) {
        ui::MsgBox(QStringLiteral("Cartão de Crédito inexistente!"), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        cboCartaoCredito->setFocus();
    }
}

bool EmissaoResumoVendaCartao::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    // Index 0, all brands, passes; only an empty choice is refused.
    if (cboCartaoCredito->currentIndex() < 0) return Recusa(cboCartaoCredito, QStringLiteral("Selecione um cartão de crédito."));
    return true;
}

QString EmissaoResumoVendaCartao::TextoAuditoria(bool) const
{
    // Puts the period and the brand entry as shown on the screen into one text, such as
    // "Ref:01/02/2024 a 29/02/2024 Comb:07 - " followed by the brand's name.
    return QStringLiteral("Ref:") + msk_data_i->text() + QStringLiteral(" a ") + msk_data_f->text() + QStringLiteral(" Comb:") +
           cboCartaoCredito->currentText();
}

QWidget* EmissaoResumoVendaCartao::FocoDepois(bool, bool) { return cmd_sair; }

bool EmissaoResumoVendaCartao::GeraRelatorio(bool imprimir)
{
    // Decides which date of a sale places it in the period, and also the heading of the first
    // column.
    const bool porEmissao = optEmissao->isChecked();
    const int cartao = codigoCartao();
    cMovimentoCartaoCredito m;
    // One query for the range, summed by day; every day is printed, days without sales with zeros.
    const auto dias = m.TotalizaDiasPeriodo(gEmpresa, porEmissao, dataInicial(), dataFinal(), cartao);
    cCartaoCredito marca;
    // The lookup is tried only for a single brand. With all of them there is no one rate or term
    // to print, so the heading leaves both blank.
    const bool temMarca = cartao > 0 && marca.LocalizarCodigo(cartao);
    const bool separador = chkLinhaSeparadora->isChecked();
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Resumo de Venda de Cartão de Crédito"), [&](RoteiroTexto& r) {
        auto cabecalho = [&] {
            r.iniciaPagina();
            // The blank print moves the position down, and setting CurrentY to 0 afterwards brings
            // it back to the top, where the box starts.
            r.diretiva(QStringLiteral("@@Printer.Print \" \""));
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
            r.cabecalho(kvt::shell::Regua(80));
            r.negrito(true);
            r.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página: ___ |"))
                            .escreve(3, gNomeEmpresa, 40)
                            .escreve(76, Format(r.pagina(), QStringLiteral("000"))));
            r.negrito(false);
            r.cabecalho(LinhaModelo(QStringLiteral("| RESUMO DAS VENDAS COM CARTÃO DE CRÉDITO                  Vudezov, __/__/____ |"))
                            .escreve(69, msk_data->text(), 10));
            r.cabecalho(LinhaModelo(QStringLiteral("| REFERENTE A.: __/__/____ A __/__/____                                        |"))
                            .escreve(17, msk_data_i->text(), 10)
                            .escreve(30, msk_data_f->text(), 10));
            r.cabecalho(LinhaModelo(QStringLiteral("| CARTAO......:                                                                |"))
                            .escreve(17, cboCartaoCredito->currentText(), 30));
            LinhaModelo percentual(QStringLiteral("| PERCENTUAL..: ______    PRAZO.: __ DIAS                                      |"));
            // Blanks replace the underscores of the mask first, so the line reads cleanly when
            // there is no single brand to fill it.
            percentual.escreve(17, QStringLiteral("      ")).escreve(35, QStringLiteral("  "));
            if (temMarca)
                percentual.direita(22, Format(marca.TaxaAdministracao, QStringLiteral("##0.00")))
                    .escreve(35, Format(marca.DiasVencimento, QStringLiteral("00")));
            r.cabecalho(percentual);
            r.cabecalho(kRegraResumo);
            r.cabecalho(QStringLiteral("|   DATA   |    VALOR   |   VALOR    |    VALOR   |                            |"));
            // Both words are padded to ten characters to fill columns 2 to 11 between the bars.
            r.cabecalho(LinhaModelo(QStringLiteral("|          |    BRUTO   |ADMINISTRAD.|   LIQUODO  |                            |"))
                            .escreve(2, porEmissao ? QStringLiteral("  EMISSAO ") : QStringLiteral("VENCIMENTO")));
            r.cabecalho(kRegraResumo);
        };
        r.abre();
        Currency bruto;
        Currency taxa;
        // Both ends are included: 01/02 to 29/02 gives 29 rows.
        for (QDate dia = dataInicial(); dia <= dataFinal(); dia = dia.addDays(1)) {
            // With separators a day takes two counted lines, so 30 days fill a page; without them
            // 60 do. The test is made before the day is written, which keeps a day and its
            // separator on the same page.
            if (r.pagina() == 0) cabecalho();
            else if (r.linhas() >= 60) {
                r.cabecalho(ComBanner(kRegraResumo, 55));
                r.diretiva(QStringLiteral("@@Printer.NewPage"));   // the heading starts the page
                cabecalho();
            }
            // A day without sales is missing from the map and counts as zero for the amount and
            // the fee.
            const auto it = dias.find(dia);
            const Currency b = it == dias.end() ? Currency() : it->second.valor;
            const Currency t = it == dias.end() ? Currency() : it->second.taxa;
            bruto += b;
            taxa += t;
            // The net is worked out here as amount less fee: 100.00 with a fee of 3.50 prints
            // 96.50.
            r.imprime(LinhaModelo(kMolduraResumo)
                          .escreve(2, Format(dia, kDataRc))
                          .direita(24, Format(b, kValorRc))
                          .direita(37, Format(t, kValorRc))
                          .direita(50, Format(b - t, kValorRc)));
            // Written with imprime so that the separator counts towards the page length.
            if (separador) r.imprime(kRegraResumo);
        }
        // With separators the last day has already left a rule above the total, so a second one is
        // drawn only without them.
        if (!separador) r.cabecalho(kRegraResumo);
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        // The net total is taken from the two sums, which equals the sum of the daily nets because
        // those are plain differences.
        r.cabecalho(LinhaModelo(QStringLiteral("| ** TOTAL |            |            |            |                            |"))
                        .direita(24, Format(bruto, kValorRc))
                        .direita(37, Format(taxa, kValorRc))
                        .direita(50, Format(bruto - taxa, kValorRc)));
        r.cabecalho(ComBanner(kRegraResumo, 55));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral(" "));
        // Unlike the other two reports, this one does not test its total, so a period without
        // sales still prints, with zeros.
        return true;
    });
}

// --- Analysis of every station ----------------------------------------------------------------

namespace {

// The inner bars stand at the listed columns. The amounts of the station rows end two columns
// before their bars: 79 before 81, 93 before 95, 107 before 109 and 121 before 123.
const QString kRegraAnalise = kvt::shell::Regua(137, {44, 67, 81, 95, 109, 123});
const QString kMolduraAnalise = kvt::shell::Moldura(137, {44, 67, 81, 95, 109, 123});

// Four amounts of a measure: brands 1, 2 and 3, and their total.
using Colunas = std::array<Currency, 4>;
// Index b holds brand code b + 1 and index 3 the total over the three brands. The functions that
// add amounts must update both places, since nothing recomputes the total later.
struct Medidas {
    Colunas faturamento{};
    Colunas credito{};
    Colunas taxa{};
    Colunas liquido{};
    // Both totals are tested because they use different dates: a station may have credits due in
    // the period without having sold anything in it. Fee and net come from the credits and need no
    // test.
    bool temValor() const { return faturamento[3] > Currency() || credito[3] > Currency(); }
};
// The zeros remain for a brand whose record is not found, so its heading shows 0 days and no rate,
// and its fee rests on a zero percentage.
struct Marca {
    Currency taxa;
    int dias = 0;
};

// The card amounts of brands 1 to 3 of every station in the date range and the shift range, by
// issue date or by due date: one ordered, grouped query per index. Each row: station, brand,
// amount, count.
kvt::db::Recordset somaPorEstacao(bool porEmissao, const QDate& inicial, const QDate& final_, const QString& periodoI,
                                  const QString& periodoF)
{
    // A column name cannot be a bound parameter, so it is joined into the text, from these two
    // fixed strings only. The dates and shifts are bound.
    const QString dia = porEmissao ? QStringLiteral("[Data de Emissao]") : QStringLiteral("[Data do Vencimento]");
    // Groups by amount with a count rather than summing, because the fee is rounded on the single
    // sale. Three sales of 33.33 come back as one row, 33.33 and 3.
    return gConexao->AbreRecordset(QStringLiteral("SELECT Empresa, [Codigo do Cartao], Valor, COUNT(*) FROM Movimento_Cartao_Credito"
                                                  " WHERE ") +
                                       dia + QStringLiteral(" >= ? AND ") + dia +
                                       QStringLiteral(" <= ? AND Periodo >= ? AND Periodo <= ? AND [Codigo do Cartao] IN (1, 2, 3)"
                                                      " GROUP BY Empresa, [Codigo do Cartao], Valor ORDER BY Empresa"),
                                   {inicial, final_, periodoI, periodoF});
}

// What the stations billed: each amount to its brand and the total.
void AcumulaFaturamento(const kvt::db::Recordset& rs, std::map<int, Medidas>& estacoes)
{
    for (int r = 0; r < rs.count(); ++r) {
        // Turns brand codes 1 to 3 into indexes 0 to 2. The query admits only those codes; any
        // other would reach the total's place or fall outside the array.
        const int b = rs.at(r, 1).toInt() - 1;
        // The row stands for a number of equal sales, so its amount is multiplied by the count:
        // 50.00 four times adds 200.00.
        const Currency v = rs.at(r, 2).toCurrency() * Currency(rs.at(r, 3).toInt());
        // Looking up a new station in the map creates it with all amounts at zero.
        Medidas& m = estacoes[rs.at(r, 0).toInt()];
        m.faturamento[b] += v;
        m.faturamento[3] += v;
    }
}

// What the administrators credit: the amount, the fee at the brand's percentage rounded to the
// cent, and the net, each to its brand and the total.
void AcumulaCredito(const kvt::db::Recordset& rs, const std::array<Marca, 3>& marcas, std::map<int, Medidas>& estacoes)
{
    for (int r = 0; r < rs.count(); ++r) {
        const int b = rs.at(r, 1).toInt() - 1;
        const Currency n(rs.at(r, 3).toInt());
        const Currency v = rs.at(r, 2).toCurrency();
        // The fee is taken on one sale and multiplied afterwards. At 3.5 percent a sale of 10.10
        // has a fee of 0.35, and three of them 1.05; taken on the sum of 30.30 it would be 1.06.
        const Currency t = cMovimentoCartaoCredito::TaxaDoValor(v, marcas[b].taxa);
        Medidas& m = estacoes[rs.at(r, 0).toInt()];
        // Adds the row once to its brand and once to the total; b is at most 2, so the two never
        // coincide.
        for (int c : {b, 3}) {
            m.credito[c] += v * n;
            m.taxa[c] += t * n;
            // The net per sale uses the rounded fee, so credit less fee equals net in every
            // column.
            m.liquido[c] += (v - t) * n;
        }
    }
}

}  // namespace

emissao_analise_venda_cartao::emissao_analise_venda_cartao(QWidget* parent)
    : RelatorioComDatas(QStringLiteral("emissao_analise_venda_cartao"),
                        QStringLiteral("Emissão da Análise das Vendas c/ Cartão de Crédito"), true, parent)
{
    // The same shift lists as on the movement list, but here Enter on the initial shift simply
    // moves on and does not copy it to the final one.
    cbo_periodo_i = listaRc(frm_dados, "cbo_periodo_i");
    cbo_periodo_f = listaRc(frm_dados, "cbo_periodo_f");
    linha(QStringLiteral("Período &Inicial"), cbo_periodo_i);
    linha(QStringLiteral("&Período Final"), cbo_periodo_f);
    turnosRc(cbo_periodo_i);
    turnosRc(cbo_periodo_f);
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { Calendario(msk_data, msk_data_i, cbo_periodo_i, QStringLiteral(" ")); })
        .click(cmd_data_i, [this] { Calendario(msk_data_i, msk_data_f, cbo_periodo_i, QStringLiteral(" ")); })
        .click(cmd_data_f, [this] { Calendario(msk_data_f, cbo_periodo_f, cbo_periodo_f, QStringLiteral(" ")); });
    EnterPassaPara(eventos(), {{msk_data, msk_data_i}, {msk_data_i, msk_data_f}, {msk_data_f, cbo_periodo_i},
                        {cbo_periodo_i, cbo_periodo_f}, {cbo_periodo_f, cmd_visualizar}});
}

void emissao_analise_venda_cartao::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // As on the other screens, the defaults are set only while there is no valid emission date.
    if (!dataEmissao().isValid()) {
        msk_data->setText(Format(kvt::clock::today(), kDataRc));
        msk_data_i->setText(Format(gDataDef.addDays(-1), kDataRc));
        msk_data_f->setText(Format(gDataDef.addDays(-1), kDataRc));
        cbo_periodo_i->setCurrentIndex(0);
        // Index 3 is shift 4, so together with index 0 above the default covers shifts 1 to 4.
        cbo_periodo_f->setCurrentIndex(3);
        msk_data_i->setFocus();
    }
    QApplication::restoreOverrideCursor();
}

bool emissao_analise_venda_cartao::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "))) return false;
    // Recusa belongs to the screen, and the free function reaches it through this function object.
    const auto recusa = [this](QWidget* campo, const QString& m) { return Recusa(campo, m); };
    return validaTurnosRc(cbo_periodo_i, cbo_periodo_f,
                    {QStringLiteral("Selecione o período inicial."), QStringLiteral("Selecione o período final."),
                     QStringLiteral("Periodo final deve ser maior.")},
                    recusa);
}

// Names the exit button only when a report was issued; otherwise it answers null.
QWidget* emissao_analise_venda_cartao::FocoDepois(bool, bool emitido) { return emitido ? cmd_sair : nullptr; }

bool emissao_analise_venda_cartao::GeraRelatorio(bool imprimir)
{
    std::array<Marca, 3> marcas{};
    // Index b takes the record of code b + 1, matching the indexes used by the Colunas arrays.
    for (int b = 0; b < 3; ++b) {
        cCartaoCredito c;
        if (c.LocalizarCodigo(b + 1)) marcas[b] = {c.TaxaAdministracao, c.DiasVencimento};
    }
    const QString pi = cbo_periodo_i->currentText();
    const QString pf = cbo_periodo_f->currentText();
    std::map<int, Medidas> estacoes;
    // Both calls add to the same map under the station's code. Billing goes by issue date and
    // credit by due date, so a sale issued in January and due in February is billed in the first
    // month and credited in the second.
    AcumulaFaturamento(somaPorEstacao(true, dataInicial(), dataFinal(), pi, pf), estacoes);
    AcumulaCredito(somaPorEstacao(false, dataInicial(), dataFinal(), pi, pf), marcas, estacoes);
    // Gives the names and the printing order. A station with card amounts but no row in this table
    // is neither printed nor added to the grand total.
    const auto empresas = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Empresas ORDER BY Codigo"));
    return EmiteRoteiro(imprimir, QStringLiteral("Análise da Venda com Cartão de Crédito"), [&](RoteiroTexto& r) {
        auto cabecalho = [&] {
            r.iniciaPagina();
            r.cabecalho(kvt::shell::Regua(80));
            r.negrito(true);
            r.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página, ") +
                                    Format(r.pagina(), QStringLiteral("000")) + QStringLiteral(" |"))
                            .escreve(3, gNomeEmpresa, 40));
            r.negrito(false);
            r.cabecalho(LinhaModelo(QStringLiteral("| ANÁLISE DAS VENDAS COM CARTÕES DE CRÉDITO                       , __/__/____ |"))
                            .direita(66, gCidadeEmpresa.trimmed())
                            .escreve(69, msk_data->text(), 10));
            r.cabecalho(LinhaModelo(QStringLiteral("| REFERENTE AO PERIODO DE.: __/__/____ A __/__/____       PERÍODO.: _ AO _     |"))
                            .escreve(29, msk_data_i->text(), 10)
                            .escreve(42, msk_data_f->text(), 10)
                            .escreve(69, pi, 1)
                            .escreve(74, pf, 1));
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.negrito(false);
            r.cabecalho(kRegraAnalise);
            r.cabecalho(QStringLiteral("| EMPRESA                                  | MOVIMENTO            |  AMEX/SOLO  | CRED/DINERS |     VISA    |"
                                       "    TOTAL    |             |"));
            // The brand columns run from code 3 down to code 1, so the indexes go 2, 1, 0 from
            // left to right. The heading, the rates below and the amounts in bloco must keep the
            // same order.
            r.cabecalho(LinhaModelo(QStringLiteral("|                                          |                      |   __  DIAS  |   __  DIAS  |"
                                                   "   __  DIAS  |             |             |"))
                            .escreve(71, Format(marcas[2].dias, QStringLiteral("00")))
                            .escreve(85, Format(marcas[1].dias, QStringLiteral("00")))
                            .escreve(99, Format(marcas[0].dias, QStringLiteral("00"))));
            // The rate ends at column 75, right before the percent sign of the mask.
            r.cabecalho(LinhaModelo(QStringLiteral("|                                          |                      |    ____%    |    ____%    |"
                                                   "    ____%    |             |             |"))
                            .direita(75, Format(marcas[2].taxa, QStringLiteral("#0.00")))
                            .direita(89, Format(marcas[1].taxa, QStringLiteral("#0.00")))
                            .direita(103, Format(marcas[0].taxa, QStringLiteral("#0.00"))));
        };
        // A station's block counts on the page (5 lines with its rule); the grand total does not.
        auto bloco = [&](const QString& nome, const Medidas& m, bool conta) {
            // Holds pointers to the amounts and not copies; they are valid because m outlives the
            // loop below. The labels are padded to 20 characters.
            const std::pair<const char*, const Colunas*> linhas[] = {{"Faturamento         ", &m.faturamento},
                                                                     {"Crédito             ", &m.credito},
                                                                     {"Administradora      ", &m.taxa},
                                                                     {"Líquido             ", &m.liquido}};
            for (const auto& [rotulo, valores] : linhas) {
                // The station's name is repeated on its four lines. Index 3, the total, goes last,
                // after the brands in reverse order.
                const QString linha = LinhaModelo(kMolduraAnalise)
                                .escreve(3, nome, 40)
                                .escreve(46, QString::fromUtf8(rotulo), 20)
                                .direita(79, Format((*valores)[2], QStringLiteral("####,##0.00")))
                                .direita(93, Format((*valores)[1], QStringLiteral("####,##0.00")))
                                .direita(107, Format((*valores)[0], QStringLiteral("####,##0.00")))
                                .direita(121, Format((*valores)[3], QStringLiteral("####,##0.00")));
                // Only counted lines move the page forward, so the grand total cannot bring about
                // a page change.
                if (conta) r.imprime(linha);
                else r.cabecalho(linha);
            }
        };
        Medidas geral;
        for (int e = 0; e < empresas.count(); ++e) {
            const auto it = estacoes.find(empresas.at(e, 0).toInt());
            // Stations without billing or credit are skipped before any page work, so they take up
            // no space.
            if (it == estacoes.end() || !it->second.temValor()) continue;
            const Medidas& m = it->second;
            // Runs to 4 to include the total at index 3, which keeps the grand total in step with
            // its brand columns.
            for (int c = 0; c < 4; ++c) {
                geral.faturamento[c] += m.faturamento[c];
                geral.credito[c] += m.credito[c];
                geral.taxa[c] += m.taxa[c];
                geral.liquido[c] += m.liquido[c];
            }
            // The script is opened only when the first station with amounts is reached. If there
            // is none, nothing has been written when the function answers false below.
            if (r.pagina() == 0) {
                r.abre();
                cabecalho();
            } else if (r.linhas() > 54) {
                // A station takes five counted lines, its rule and four rows. The count goes 0, 5,
                // up to 50, where the eleventh station still fits, and at 55 a new page starts, so
                // no block is split.
                r.cabecalho(ComBanner(kRegraAnalise, 5));
                r.diretiva(QStringLiteral("@@Printer.NewPage"));   // the heading starts the page
                cabecalho();
            }
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            // This rule opens the block and at the same time closes the heading or the station
            // above it, which is why the heading ends without a rule of its own.
            r.imprime(kRegraAnalise);
            bloco(empresas.at(e, 1).toString(), m, true);
        }
        if (!geral.temValor()) return false;
        // The last station has no rule beneath it yet; this one closes it and opens the grand
        // total.
        r.cabecalho(kRegraAnalise);
        r.negrito(true);
        bloco(QStringLiteral("*** TOTAL GERAL"), geral, false);
        r.negrito(false);
        r.cabecalho(ComBanner(kRegraAnalise, 5));
        // From here on the lines stand below the closed box, as a legend for the row labels.
        r.cabecalho(QString());
        r.cabecalho(QStringLiteral("* Faturamento    = Valor bruto das vendas com cartões no período"));
        r.cabecalho(QStringLiteral("* Crédito        = Valor bruto dos cartões creditados no período"));
        r.cabecalho(QStringLiteral("* Administradora = valor do faturamento líquido das administradoras no período"));
        r.cabecalho(QStringLiteral("* Líquido        = Valor líquido dos cartões creditados no período"));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QString());
        return true;
    });
}

void registraRelatoriosCartao()
{
    // The names are those that the constructors pass to RelatorioComDatas, so the two places must
    // agree. Each call of a factory builds a new screen without a parent widget.
    kvt::shell::registraTela("lst_movimento_cartao", [] { return new lst_movimento_cartao(); });
    kvt::shell::registraTela("EmissaoResumoVendaCartao", [] { return new EmissaoResumoVendaCartao(); });
    kvt::shell::registraTela("emissao_analise_venda_cartao", [] { return new emissao_analise_venda_cartao(); });
}

}  // namespace kvt::receivables
