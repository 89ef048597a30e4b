#pragma once
// What the text reports of the pumps and tanks share beyond the frame of dates: the run (checks,
// the printer choice of text reports, the print or preview audit row, the report).

#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_relatorio_datas.h"

#include <QDate>
#include <QString>

class QComboBox;

namespace kvt::pumps {

class RelatorioBombas : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
protected:
    // `intervalo`: the screen has the start and end dates.
    RelatorioBombas(const QString& nomeTela, const QString& titulo, bool intervalo, QWidget* parent)
        : RelatorioComDatas(nomeTela, titulo, intervalo, parent)
    {
    }

    // Checks, the printer choice of text reports, the audit row, then `GeraRelatorio`.
    bool Visualizar() override;
    bool Imprimir() override;
    bool Roda(bool imprimir);
    virtual void GeraRelatorio(bool imprimir) = 0;
};

using kvt::shell::DataTexto;
using kvt::shell::TeclaEnter;

// "L.M.C." is the user of the LMC record set.
bool UsuarioLmc();
using kvt::shell::AbreLista;
using kvt::shell::EnterNaLista;

}  // namespace kvt::pumps
