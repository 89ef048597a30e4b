/*
 * Gives the cheque lists a common screen base and the text pieces of their table. On screen, the
 * class audits activations, fills the defaults once and wires calendars, Enter order and
 * drop-downs for the derived screens. On paper, CaixaTitulo opens a page, LinhaCheque writes a row
 * over the shared frame, TotaisCheque gathers the sums and BlocoTotalCheque closes the table.
 * Rule, frame and row texts rely on the same column positions, so moving a divider means changing
 * all of them.
 */
#include "cheques/lista_cheques.h"

#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::cheques {

using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;

namespace {
// At 17 characters an inch the 137 columns take about 8.1 inches, close to the 8 inches of the
// 80-column title at 10 an inch.
const QString kFonteTabela = QStringLiteral("Sans Serif 17cpi");
}

ListaCheques::ListaCheques(const QString& nomeTela, const QString& titulo, QWidget* parent)
    : RelatorioComDatas(nomeTela, titulo, true, parent)
{
    eventos().activate([this] { Form_Activate(); });
}

void ListaCheques::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // Padroes is pure virtual and cannot be called from this class's constructor. The flag also
    // keeps what the user typed when the window is activated again.
    if (!ativada_) {
        ativada_ = true;
        Padroes();
    }
}

void ListaCheques::ligaDatas(QWidget* depoisDasDatas, QWidget* depoisDoIntervalo)
{
    // With no second widget, a range picked in the calendar leads to the same field as Enter.
    QWidget* intervalo = depoisDoIntervalo ? depoisDoIntervalo : depoisDasDatas;
    eventos()
        .click(cmd_data, [this, intervalo] { Calendario(msk_data, msk_data_i, intervalo, QStringLiteral(" ")); })
        .click(cmd_data_i, [this, intervalo] { Calendario(msk_data_i, msk_data_f, intervalo, QStringLiteral(" ")); })
        .click(cmd_data_f, [this, intervalo] { Calendario(msk_data_f, intervalo, intervalo, QStringLiteral(" ")); });
    ordemDoEnter({{msk_data, msk_data_i}, {msk_data_i, msk_data_f}, {msk_data_f, depoisDasDatas}});
}

void ListaCheques::ordemDoEnter(std::initializer_list<std::pair<QWidget*, QWidget*>> ordem)
{
    for (const auto& [de, para] : ordem) {
        // A lambda cannot portably capture a structured binding in C++17, so the target is copied
        // to a plain variable first.
        QWidget* destino = para;
        auto* lista = qobject_cast<QComboBox*>(de);
        eventos().keyPress(de, [destino, lista](int& k) {
            if (lista ? kvt::shell::EnterNaLista(lista, k) : kvt::shell::TeclaEnter(k)) destino->setFocus();
        });
    }
}

void ListaCheques::abreAoFocar(std::initializer_list<QComboBox*> listas)
{
    // Captured by value, because the loop variable is gone by the time the focus arrives.
    for (QComboBox* lista : listas) eventos().gotFocus(lista, [lista] { kvt::shell::AbreLista(lista); });
}

void CaixaTitulo(RoteiroTexto& r, bool negrito, int largura)
{
    // Must come before r.pagina() is read, or the box would show the previous page's number.
    r.iniciaPagina();
    r.cabecalho(kvt::shell::Regua(80));
    if (negrito) r.negrito(true);
    r.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                    .escreve(3, gNomeEmpresa, 40)
                    .escreve(68, QStringLiteral("Página,"))
                    .escreve(76, Format(r.pagina(), QStringLiteral("000")))
                    .texto()
                    .leftJustified(largura));
    if (negrito) r.negrito(false);
}

// Made once: every line of a listing starts from one of them.
QString ReguaCheque()
{
    static const QString regua = kvt::shell::Regua(137, {14, 22, 34, 45, 51, 67, 80, 123});
    return regua;
}
QString MolduraCheque()
{
    static const QString moldura = kvt::shell::Moldura(137, {14, 22, 34, 45, 51, 67, 80, 123});
    return moldura;
}

int PrazoCheque(const QDate& emissao, const QDate& vencimento)
{
    // An invalid date counts as no term, which LinhaCheque leaves blank. Issued on 10/03 and due
    // on 09/04 gives 30.
    if (!emissao.isValid() || !vencimento.isValid()) return 0;
    return int(emissao.daysTo(vencimento));
}

LinhaModelo LinhaCheque(const QDate& emissao, const QString& periodo, const QString& conta, const QString& cheque,
                        int prazo, kvt::Currency valor, const QDate& vencimento, const QString& emitente)
{
    LinhaModelo l(MolduraCheque());
    // Account and cheque number pass through an integer, so leading zeros are dropped: 000123
    // prints as 123.
    l.escreve(3, Format(emissao, QStringLiteral("dd/mm/yyyy")))
        .escreve(18, periodo.trimmed(), 1)
        .direita(33, Format(conta.trimmed().toLongLong(), QStringLiteral("##########")))
        .direita(43, Format(cheque.trimmed().toLongLong(), QStringLiteral("######")))
        .direita(65, Format(valor, QStringLiteral("###,###,##0.00")))
        .escreve(69, Format(vencimento, QStringLiteral("dd/mm/yyyy")))
        .escreve(82, emitente, 40);
    if (prazo != 0) l.direita(49, QString::number(prazo));
    return l;
}

QString TotaisCheque::prazoMedio() const
{
    if (quantidade == 0) return Format(kvt::Currency{}, QStringLiteral("#0.00"));
    // Dividing as Currency keeps the fraction an integer division would lose: 100 days over 8
    // cheques average 12.5, not 12.
    return Format(kvt::Currency(prazo) / kvt::Currency(quantidade), QStringLiteral("#0.00"));
}

LinhaModelo LinhaTotalCheque(const TotaisCheque& t, const QString& modelo)
{
    LinhaModelo l(modelo);
    l.escreve(35, QStringLiteral("*** TOTAL "))
        .direita(50, t.prazoMedio())
        .direita(65, Format(t.valor, QStringLiteral("###,###,##0.00")))
        .escreve(82, QStringLiteral("NÚMERO DE CHEQUES"))
        .direita(107, Format(t.quantidade, QStringLiteral("####")));
    return l;
}

void BlocoTotalCheque(RoteiroTexto& r, const TotaisCheque& t, bool separador, const QString& ultima)
{
    if (separador) r.cabecalho(ReguaCheque());
    r.fonte(kFonteTabela);
    // Leaves out the row dividers at 14, 22 and 34. The ten characters of the total label then
    // fill columns 35 to 44, just before the divider at 45.
    LinhaModelo l = LinhaTotalCheque(t, kvt::shell::Moldura(137, {45, 51, 67, 80, 123}));
    if (!ultima.isEmpty()) l.direita(135, ultima);
    r.cabecalho(l);
    r.cabecalho(kvt::shell::Regua(137, {45, 51, 67, 80, 123}));
    // Back to the wide pitch, so that the text after the table is not printed condensed.
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QStringLiteral("  "));
}

}  // namespace kvt::cheques
