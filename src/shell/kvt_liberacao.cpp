/*
 * Tests typed values against the window held in the global variables and changes none of them. The
 * field check stops at its first failure, date before shift, so the user gets one refusal at a
 * time.
 */
#include "shell/kvt_liberacao.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_variaveis_globais.h"

#include <QWidget>

namespace kvt::shell {

bool LiberacaoDigitacao(const QDate& data, const QString& periodo, QWidget* campoData, QWidget* campoPeriodo,
                        const QString& inicioMensagem)
{
    if (gNivelAcessoUsuario <= 4) return true;
    const QString titulo = QStringLiteral("Digitação Não Autorizada!");
    if (!data.isValid() || data < gDataInicial || data > gDataFinal) {
        return RecusaCampo(inicioMensagem + Format(gDataInicial, QStringLiteral("dd/mm/yyyy")) + QStringLiteral(" a ") +
                               Format(gDataFinal, QStringLiteral("dd/mm/yyyy")) + QStringLiteral("."),
                           campoData, titulo);
    }
    if (!campoPeriodo) return true;
    const QString p = periodo.trimmed();
    // Text order, where "10" comes before "2"; it agrees with numeric order only while the shifts
    // have the same number of digits.
    if (p < gPeriodoInicial.trimmed() || p > gPeriodoFinal.trimmed()) {
        return RecusaCampo(QStringLiteral("O período deve estar entre ") + gPeriodoInicial + QStringLiteral(" ao ") +
                               gPeriodoFinal + QStringLiteral("."),
                           campoPeriodo, titulo);
    }
    return true;
}

bool EmpresaForaDaLiberacao()
{
    // Level 5 exactly, while LiberacaoDigitacao binds every level above 4.
    return gNivelAcessoUsuario == 5 && (gEmpresa < gEmpresaInicial || gEmpresa > gEmpresaFinal);
}

}  // namespace kvt::shell
