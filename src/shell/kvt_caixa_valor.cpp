#include "shell/kvt_caixa_valor.h"

#include "platform/format.h"
#include "platform/ui.h"

#include <QLineEdit>

namespace kvt::shell {

std::optional<kvt::Currency> ValorDaCaixa(const QLineEdit* caixa, int casas, bool negativo)
{
    return kvt::parseTypedAmount(caixa->text(), casas, negativo);
}

bool ConfereCaixaValor(QLineEdit* caixa, const QString& formato, const QString& mensagem, const QString& titulo,
                       int casas, bool negativo)
{
    const auto valor = ValorDaCaixa(caixa, casas, negativo);
    if (valor) {
        caixa->setText(Format(*valor, formato));
        return true;
    }
    kvt::ui::MsgBox(mensagem, kvt::ui::vbInformation, titulo);
    caixa->setFocus();
    caixa->selectAll();
    return false;
}

}  // namespace kvt::shell
