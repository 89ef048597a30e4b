/*
 * Helpers the cash entry screens call for typing, moving between records and checking what was
 * typed. Key handlers take the key code by reference and zero it once Enter has been used. The
 * checks and moves keep no state here: they read the company, the user's level and the release
 * window from global variables and answer through the return value, with message boxes along the
 * way for the moves and the deletion question.
 */
#include "cash/entrada_caixa.h"

#include "platform/ui.h"
#include "records/cFuncionario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QPushButton>

namespace kvt::cash {

namespace ui = kvt::ui;
using Movimento = kvt::shell::TelaCadastro::Movimento;

void OrdemDoEnter(kvt::shell::EventWiring& eventos, std::initializer_list<std::pair<QWidget*, QWidget*>> ordem)
{
    for (const auto& [de, para] : ordem) {
        QWidget* proximo = para;
        // The target is captured by value because the handler runs after this loop and its list
        // are gone; the widget itself must live as long as the wiring can call it.
        eventos.keyPress(de, [proximo](int& k) {
            if (k != 13) return;
            k = 0;
            proximo->setFocus();
        });
    }
}

void TeclaDoValor(QLineEdit* caixa, int& keyAscii, QWidget* proximo)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        proximo->setFocus();
        return;
    }
    kvt::shell::TeclaNaCaixaValor(caixa, keyAscii);
}

bool PerguntaExclusao()
{
    return ui::MsgBox(QStringLiteral("Deseja excluir este registro?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                      QStringLiteral("Exclusão de Registro!")) == ui::vbYes;
}

int DadoDaLista(const QComboBox* lista) { return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt(); }

bool MoveNaEmpresa(kvt::records::Registro& r, Movimento m, bool abertura, QPushButton* anterior, QPushButton* proximo,
                   const TextosMove& textos)
{
    const QString titulo = QStringLiteral("Erro de Verificação!");
    const QString atencao = QStringLiteral("Atenção!");
    // Answers false even when the text is empty, so a screen can silence the message and still
    // learn that no row was found.
    auto vazio = [&] {
        if (!textos.semRegistros.isEmpty()) ui::MsgBox(textos.semRegistros, ui::vbInformation, titulo);
        return false;
    };
    switch (m) {
    case Movimento::Primeiro:
        if (!r.LocalizarPrimeiro(gEmpresa)) return vazio();
        proximo->setFocus();
        return true;
    case Movimento::Anterior:
        if (!r.LocalizarAnterior()) {
            ui::MsgBox(QStringLiteral("Início de Arquivo."), textos.iconeFim, atencao);
            proximo->setFocus();
            return false;
        }
        return true;
    case Movimento::Proximo:
        if (!r.LocalizarProximo()) {
            ui::MsgBox(QStringLiteral("Fim de Arquivo."), textos.iconeFim, atencao);
            anterior->setFocus();
            return false;
        }
        return true;
    case Movimento::Ultimo:
        // While the screen is opening, an empty company is not reported and the focus stays where
        // it is.
        if (!r.LocalizarUltimo(gEmpresa)) return abertura ? false : vazio();
        if (!abertura) anterior->setFocus();
        return true;
    }
    return false;
}

QString RecusaFuncionario(int codigo, bool soAtivo, const QString& naoCadastrado)
{
    cFuncionario f;
    if (!f.LocalizarCodigo(gEmpresa, codigo)) return naoCadastrado;
    const QString situacao = f.Situacao.trimmed();
    // A blank situation is refused with `soAtivo`, which demands "A", and accepted without it,
    // when only "I" is refused.
    if (soAtivo ? situacao != QLatin1String("A") : situacao == QLatin1String("I"))
        return QStringLiteral("O funcionário ") + f.Nome.trimmed() + QStringLiteral(" está inativo.");
    return {};
}

bool RegistroNaLiberacao(const QDate& data, int periodo)
{
    // Other levels pass before the company and the window are looked at; both ends of the window
    // are inclusive.
    if (gNivelAcessoUsuario != 5) return true;
    if (kvt::shell::EmpresaForaDaLiberacao()) return false;
    const QString p = QString::number(periodo);
    return data >= gDataInicial && data <= gDataFinal && p >= gPeriodoInicial && p <= gPeriodoFinal;
}

}  // namespace kvt::cash
