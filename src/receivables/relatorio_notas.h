#pragma once
// What the fuelling-note report screens share: the emission date and the range with their
// calendars, the date checks, the audit rows, Enter along the screen's chain, the first
// characters of a range date selected on entry, the wait box, the print script with its box and
// the preview. Each screen states its differences as one row of `PerfilRelatorioNotas`.

#include "shell/kvt_relatorio_datas.h"

#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kvt::shell {
class RoteiroTexto;
}

namespace kvt::receivables {

struct PerfilRelatorioNotas {
    const char* nomeTela;
    const char* titulo;            // the screen's caption
    int selecionados = 2;          // characters of a range date selected on entry (2 the day, 5 day and month)
    bool gStringBranco = false;    // the calendar leaves one blank in gString (else it is emptied)
    bool aguarde = true;           // the wait box while the report is prepared
};

class RelatorioNotas : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();

protected:
    RelatorioNotas(const PerfilRelatorioNotas& perfil, QWidget* parent);

    // Enter on the first of each pair moves to the second.
    void CadeiaEnter(std::initializer_list<std::pair<QWidget*, QWidget*>> cadeia);
    // Where the focus goes after a range from the calendar and after the final date's button.
    void DepoisDoPeriodo(QWidget* campo) { depoisPeriodo_ = campo; }
    // The first activation, once the emission date is set: the screen's period, choices and focus.
    virtual void PrimeiraAtivacao() = 0;
    // The screen's own checks after the dates.
    virtual bool ValidaProprios() { return true; }

    QString TextoAguarde(bool) const override;
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

    // A new page of the script: page start and the box's first line.
    static void AbrePagina(kvt::shell::RoteiroTexto& r);
    // The box's "Página, 000" line with the company.
    static QString LinhaEmpresa(int pagina);
    // The title line with the city right-aligned to column 66 and the emission date.
    QString LinhaTitulo(const QString& titulo) const;
    // "Referente a.:" with the range.
    QString LinhaReferente() const;

private:
    PerfilRelatorioNotas perfil_;
    QWidget* depoisPeriodo_ = nullptr;
};

}  // namespace kvt::receivables
