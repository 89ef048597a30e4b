#pragma once
// The fields of a "CaixaPista" call of the island-cash program, read before anything is done: a
// field that is not what it must be makes the call no call.

#include "shell/kvt_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kvt::shell {

// A whole number of a call's field; nullopt when the field is not one.
inline std::optional<int> NumeroDaChamada(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// The pending call of the island-cash program, taken out of gString; nullopt (gString left as it
// is) when the screen was not opened by one.
inline std::optional<QString> RetiraChamadaCaixaPista()
{
    if (RetiraGString(1) != QLatin1String("CaixaPista")) return std::nullopt;
    const QString chamada = gString;
    gString.clear();
    return chamada;
}

// A call's field n, trimmed.
inline QString CampoDaChamada(const QString& chamada, int n) { return RetiraCampoTexto(n, chamada).trimmed(); }

// The fields every cash-desk call starts with: the operation ("Incluir", "Alterar" or "Excluir"),
// the date, the shift (1 to 4), the cash kind, the island (from 1) and the origin.
struct CabecalhoChamada {
    QString operacao;
    bool inclui = false;
    QDate data;
    int periodo = 0;
    int tipoCaixa = 0;
    int ilha = 0;
    int origem = 0;
};

// The call's leading fields; nullopt when any of them is not what it must be.
inline std::optional<CabecalhoChamada> LeCabecalhoChamada(const QString& chamada)
{
    CabecalhoChamada c;
    c.operacao = CampoDaChamada(chamada, 2);
    c.inclui = c.operacao == QLatin1String("Incluir");
    if (!c.inclui && c.operacao != QLatin1String("Alterar") && c.operacao != QLatin1String("Excluir"))
        return std::nullopt;
    c.data = LeData(CampoDaChamada(chamada, 3));
    const auto periodo = NumeroDaChamada(CampoDaChamada(chamada, 4));
    const auto tipoCaixa = NumeroDaChamada(CampoDaChamada(chamada, 5));
    const auto ilha = NumeroDaChamada(CampoDaChamada(chamada, 6));
    const auto origem = NumeroDaChamada(CampoDaChamada(chamada, 8));
    if (!c.data.isValid() || !periodo || *periodo < 1 || *periodo > 4 || !tipoCaixa || !ilha || *ilha < 1 || !origem)
        return std::nullopt;
    c.periodo = *periodo;
    c.tipoCaixa = *tipoCaixa;
    c.ilha = *ilha;
    c.origem = *origem;
    return c;
}

}  // namespace kvt::shell
