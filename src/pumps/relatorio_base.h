#pragma once
// What the text reports of the pumps and tanks share beyond the frame of dates: the printer choice
// of text reports; the run is the report base's.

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

    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override = 0;
};

using kvt::shell::DataTexto;
using kvt::shell::TeclaEnter;

// "L.M.C." is the user of the LMC record set.
bool UsuarioLmc();
using kvt::shell::AbreLista;
using kvt::shell::EnterNaLista;

}  // namespace kvt::pumps
