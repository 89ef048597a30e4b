// The card screens as the office reads them as they open: every caption whole, the title whole in
// its bar.

#include "cartao_fixture.h"

#include "receivables/baixa_cartao.h"
#include "receivables/relatorios_cartao.h"
#include "support/grade_inteira.h"
#include "support/screen_driver.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace {

using kvt::test::ScreenDriver;

// Builds each listed card screen under the test fixture and checks that no label and no window
// title is cut off.
class TelasCartaoInteiras : public kvt::test::CartaoTest {};

TEST_F(TelasCartaoInteiras, EveryCaptionAndTheTitleReadWhole)
{
    // Factories rather than finished widgets, so a screen is built only in its own pass, with the
    // fixture already set up, and destroyed before the next one. A new screen needs just one more
    // pair here.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> telas[] = {
        {"baixa_cartao", [] { return std::make_unique<kvt::receivables::baixa_cartao>(); }},
        {"emissao_analise_venda_cartao", [] { return std::make_unique<kvt::receivables::emissao_analise_venda_cartao>(); }},
    };
    for (const auto& [nome, cria] : telas) {
        SCOPED_TRACE(nome);
        const auto tela = cria();
        ScreenDriver d(tela.get());
        EXPECT_EQ(kvt::test::rotulosCortados(tela.get()), QStringList());
        EXPECT_FALSE(kvt::test::tituloCortado(tela.get())) << tela->windowTitle().toStdString() << " in " << tela->width();
    }
}

}  // namespace
