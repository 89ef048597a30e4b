#pragma once
// What the cheque lists share: the emission date and the range with their calendars, the checks
// of the dates, the audit row of every activation, the text printer, the page's title box and the
// 137-column cheque table with its total block.

#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_relatorio_texto.h"

#include "platform/currency.h"

#include <QDate>

class QComboBox;
#include <initializer_list>
#include <utility>

namespace kvt::cheques {

class ListaCheques : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    void Form_Activate();

protected:
    ListaCheques(const QString& nomeTela, const QString& titulo, QWidget* parent);

    // The screen's fields after the dates: where Enter in the final date and a range chosen in the
    // calendar go. Wires the three calendars.
    void ligaDatas(QWidget* depoisDasDatas, QWidget* depoisDoIntervalo = nullptr);
    // Enter in each first field moves to its second; the key is swallowed.
    // On a list, Enter first takes the entry marked in its open drop-down.
    void ordemDoEnter(std::initializer_list<std::pair<QWidget*, QWidget*>> ordem);
    // Each list drops down as it takes the focus.
    void abreAoFocar(std::initializer_list<QComboBox*> listas);
    // The defaults of the first activation.
    virtual void Padroes() = 0;

    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    bool ativada_ = false;
};

// The page's title box: page number + 1, the rule and the company line (bold when asked; padded
// with blanks to `largura`).
void CaixaTitulo(kvt::shell::RoteiroTexto& r, bool negrito = false, int largura = 80);

// The cheque table of 137 columns.
QString ReguaCheque();
QString MolduraCheque();
// Days from issue to due date (negative when the due date is the earlier).
int PrazoCheque(const QDate& emissao, const QDate& vencimento);
// A cheque's first line: issue date, shift, account, number, term (blank when 0), value, due
// date and drawer; the last column is the caller's.
kvt::shell::LinhaModelo LinhaCheque(const QDate& emissao, const QString& periodo, const QString& conta,
                                    const QString& cheque, int prazo, kvt::Currency valor, const QDate& vencimento,
                                    const QString& emitente);
// The totals of a list: value, count of cheques and term days.
struct TotaisCheque {
    kvt::Currency valor;
    int quantidade = 0;
    long long prazo = 0;
    void soma(kvt::Currency v, int dias)
    {
        valor += v;
        ++quantidade;
        prazo += dias;
    }
    QString prazoMedio() const;
};
// The total line over the row template: "*** TOTAL ", the average term, the value and the count.
kvt::shell::LinhaModelo LinhaTotalCheque(const TotaisCheque& t, const QString& modelo);
// The total block: the separator (when asked), the total line (with `ultima` ending at column 135
// when given), the closing rule and a blank line.
void BlocoTotalCheque(kvt::shell::RoteiroTexto& r, const TotaisCheque& t, bool separador, const QString& ultima = {});

}  // namespace kvt::cheques
