/*
 * Holds the page headings, period line, filters and percentages that the sales and stock analyses
 * have in common, along with the screen on which their dates, shifts and group are chosen. A
 * derived screen adds its fields, then calls encadeia to continue the Enter and Tab path that the
 * base leaves at the date and shift fields. Form_Activate fills the defaults once, and
 * ValidaCampos checks the fields in screen order. The protected accessors hand the choices to the
 * report, which prints them through the heading functions over a RoteiroTexto supplied by the
 * caller.
 */
#include "stock/analise_saida.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;
using kvt::shell::TeclaEnter;

void ImprimeCabecalhoEstreito(RoteiroTexto& r, const CabecalhoEstreito& c)
{
    r.iniciaPagina();
    r.cabecalho(Regua(80));
    r.negrito(true);
    r.cabecalho(LinhaModelo(Moldura(80))
                    .escreve(3, gNomeEmpresa, 40)
                    .escreve(68, QStringLiteral("Página, ") + Format(r.pagina(), QStringLiteral("000"))));
    r.negrito(false);
    r.cabecalho(LinhaModelo(Moldura(80))
                    .escreve(3, c.titulo)
                    .direita(66, c.cidade)
                    .escreve(67, QStringLiteral(","))
                    .escreve(69, DataTexto(c.emissao)));
    for (const QString& l : c.proprias) r.cabecalho(l);
    // The font changes only after the title and the report's own 80-column lines, so just the
    // 137-column heads are condensed. Nothing here changes it back, so what the caller prints next
    // starts in this font.
    if (c.condensado) r.fonte(QStringLiteral("Sans Serif 17cpi"));
    r.negrito(false);
    for (const QString& l : c.colunas) r.cabecalho(l);
}

void ImprimeCabecalhoLargo(RoteiroTexto& r, bool paginado, const std::function<void(LinhaModelo&)>& titulo)
{
    r.iniciaPagina();
    r.diretiva(QStringLiteral("@@Printer.Print \" \""));
    r.fonte(QStringLiteral("Sans Serif 17cpi"));
    r.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
    r.cabecalho(Regua(137));
    r.negrito(true);
    LinhaModelo l(Moldura(137));
    l.escreve(3, gNomeEmpresa, 40);
    if (paginado) l.escreve(125, QStringLiteral("Página: ") + Format(r.pagina(), QStringLiteral("000")));
    // The default argument is an empty std::function, and calling one throws, hence the test.
    if (titulo) titulo(l);
    r.cabecalho(l);
    r.negrito(false);
}

void QuebraComBanner(RoteiroTexto& r, const QString& regua, int colunaBanner)
{
    r.cabecalho(kvt::shell::ComBanner(regua, colunaBanner));
    r.diretiva(QStringLiteral("@@Printer.NewPage"));
}

// The columns follow from the text lengths: the opening label has 26 characters, so from column 3
// it ends at 28 and the date starts at 29. Changing a label means moving what stands after it.
QString LinhaPeriodoAnalise(const QDate& inicial, const QDate& final, const QString& periodoInicial,
                            const QString& periodoFinal)
{
    return LinhaModelo(Moldura(80))
        .escreve(3, QStringLiteral("REFERENTE AO PERIODO DE.: "))
        .escreve(29, DataTexto(inicial))
        .escreve(39, QStringLiteral(" A "))
        .escreve(42, DataTexto(final))
        .escreve(59, QStringLiteral("PERÍODO.: "))
        .escreve(69, periodoInicial, 1)
        .escreve(70, QStringLiteral(" AO "))
        .escreve(74, periodoFinal, 1);
}

// Walks the template from bar to bar. In "|   |  |" the bars are at columns 1, 5 and 8, so the
// first text is centred in 2 to 4 and the second in 6 to 7. The template must begin with a bar.
// The 1-based column of a bar, used as indexOf's 0-based start, points just past that bar, so the
// same bar is not found twice.
QString TitulosCentrados(const QString& moldura, std::initializer_list<const char*> textos)
{
    LinhaModelo l(moldura);
    int inicio = 1;   // column of the bar that opens the cell
    for (const char* t : textos) {
        const int fim = int(moldura.indexOf(u'|', inicio)) + 1;   // the next bar, 1-based
        // With no bar left indexOf gives -1 and fim becomes 0; the remaining texts are dropped.
        if (fim <= 0) break;
        l.centro(inicio + 1, fim - 1, QString::fromUtf8(t));
        inicio = fim;
    }
    return l;
}

QComboBox* ListaGrupos(QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("cbo_grupo"));
    c->addItem(QStringLiteral("Todos os Grupos"), 0);
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Grupo ORDER BY Nome, Codigo"));
    for (int r = 0; r < rs.count(); ++r) c->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    return c;
}

int GrupoEscolhido(const QComboBox* lista) { return lista->currentIndex() > 0 ? lista->currentData().toInt() : 0; }

// The fragment starts with AND and names the alias p, so the query it is added to must already
// have a WHERE condition and call its product table p.
QString FiltroExclusivo(bool posto, bool loja)
{
    if (posto == loja) return {};
    return posto ? QStringLiteral(" AND p.[Exclusivo Posto] = 1") : QStringLiteral(" AND p.[Exclusivo Loja] = 1");
}

Currency Percentual(Currency parte, Currency todo)
{
    if (todo == Currency()) return {};
    // Multiplying first keeps the digits: 1 of 3 gives 33.3333, while dividing first at four
    // places would give 0.3333 and then 33.33.
    return Currency(100) * parte / todo;
}

TelaAnaliseProdutos::TelaAnaliseProdutos(const QString& nomeTela, const QString& titulo, QWidget* parent)
    : RelatorioComDatas(nomeTela, titulo, true, parent), nomeTela_(nomeTela)
{
    // Form_Activate writes the opening audit record itself, so the base is told not to.
    setAuditoriaAbertura(false);
    auto lista = [this](const char* nome) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cbo_periodo_i = lista("cbo_periodo_i");
    cbo_periodo_f = lista("cbo_periodo_f");
    for (QComboBox* c : {cbo_periodo_i, cbo_periodo_f})
        for (int p = 1; p <= 4; ++p) c->addItem(QString::number(p), p);
    linha(QStringLiteral("&Período inicial"), cbo_periodo_i);
    linha(QStringLiteral("Período &final"), cbo_periodo_f);
    // Placed by the screen, after its own fields.
    cbo_grupo = ListaGrupos(frm_dados);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { if (TeclaEnter(k)) msk_data_i->setFocus(); })
        .keyPress(msk_data_i, [this](int& k) { if (TeclaEnter(k)) msk_data_f->setFocus(); })
        .keyPress(msk_data_f, [this](int& k) { if (TeclaEnter(k)) cbo_periodo_i->setFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
}

// Call it once the fields exist, with cbo_periodo_i first: Enter on the final date leads there,
// and only this method gives the shift lists an Enter handler. Tab order is chained from
// msk_data_f through every widget, while the last one gets no Enter handler.
void TelaAnaliseProdutos::encadeia(std::initializer_list<QWidget*> ordem)
{
    const std::vector<QWidget*> v(ordem);
    QWidget* anterior = msk_data_f;
    for (QWidget* w : v) {
        setTabOrder(anterior, w);
        anterior = w;
    }
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        QWidget* proximo = v[i + 1];
        eventos().keyPress(v[i], [proximo](int& k) {
            if (TeclaEnter(k)) proximo->setFocus();
        });
    }
}

void TelaAnaliseProdutos::Form_Activate()
{
    GravaAuditoria(1, nomeTela_, kvt::shell::AuditoriaAbertura);
    // A valid emission date means the defaults were already set, so coming back to the screen
    // keeps what the user chose. The audit record above is still written on each activation.
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(kvt::clock::today()));
    // Yesterday is counted from the working date gDataDef, while the emission date above comes
    // from the clock; the two can differ.
    const QString ontem = DataTexto(gDataDef.addDays(-1));
    msk_data_i->setText(ontem);
    msk_data_f->setText(ontem);
    cbo_periodo_i->setCurrentIndex(0);
    // Index 3 is shift "4", so with "1" as the initial shift the default covers all four.
    cbo_periodo_f->setCurrentIndex(3);
    cbo_grupo->setCurrentIndex(0);
    PadroesProprios();
    msk_data_i->setFocus();
}

void TelaAnaliseProdutos::cmd_data_Click() { Calendario(msk_data, msk_data_i, cbo_periodo_i, QStringLiteral(" ")); }
void TelaAnaliseProdutos::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cbo_periodo_i, QStringLiteral(" ")); }
void TelaAnaliseProdutos::cmd_data_f_Click() { Calendario(msk_data_f, cbo_periodo_i, cbo_periodo_i, QStringLiteral(" ")); }

bool TelaAnaliseProdutos::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "))) return false;
    if (cbo_periodo_i->currentIndex() < 0) return Recusa(cbo_periodo_i, QStringLiteral("Selecione o período inicial."));
    if (cbo_periodo_f->currentIndex() < 0) return Recusa(cbo_periodo_f, QStringLiteral("Selecione o período final."));
    // A text comparison, right only while the shifts have one digit: "10" would sort before "2".
    // Equal shifts pass, giving a single-shift report.
    if (cbo_periodo_f->currentText() < cbo_periodo_i->currentText())
        return Recusa(cbo_periodo_f, QStringLiteral("Periodo final deve ser maior."));
    if (!ValidaProprios()) return false;
    if (cbo_grupo->currentIndex() < 0) return Recusa(cbo_grupo, QStringLiteral("Selecione o grupo."));
    return true;
}

QWidget* TelaAnaliseProdutos::FocoDepois(bool, bool) { return cmd_sair; }

QString TelaAnaliseProdutos::periodoInicial() const { return cbo_periodo_i->currentText(); }
QString TelaAnaliseProdutos::periodoFinal() const { return cbo_periodo_f->currentText(); }
int TelaAnaliseProdutos::grupo() const { return GrupoEscolhido(cbo_grupo); }
QString TelaAnaliseProdutos::nomeGrupo() const { return cbo_grupo->currentText(); }

}  // namespace kvt::stock
