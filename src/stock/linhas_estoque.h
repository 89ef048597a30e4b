#pragma once
// What the screens of product lines (entries, transfers) share: their grid, their amount keys,
// their lists, the delete question, the moves with their messages at the ends.

#include "platform/ui.h"
#include "platform/db/conexao.h"
#include "shell/kvt_dialogos.h"
#include "shell/tela_cadastro.h"

#include <QDate>
#include <QPushButton>
#include <QString>
#include <optional>
#include <span>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace kvt::shell {
class EventWiring;
}

namespace kvt::stock {

struct ColunaLinhaEstoque {
    const char* titulo;
    int digitos;
    Qt::Alignment alinhamento;
};

using kvt::shell::CampoRotulado;
// A grid of whole rows, read only, one row chosen at a time.
QTableWidget* GradeLinhasEstoque(QWidget* pai, const char* nome);
// The grid emptied to its headings, each column as wide as its heading or its digits.
void LimpaGradeLinhasEstoque(QTableWidget* grade, std::span<const ColunaLinhaEstoque> colunas, int linhas);
// Fills row `linha` with the texts, aligned as their columns.
void PreencheLinhaGrade(QTableWidget* grade, int linha, std::span<const ColunaLinhaEstoque> colunas,
                        std::span<const QString> textos);
// Code and name of each row of the query (code as item data), nothing chosen.
void EncheListaCodigoNome(QComboBox* lista, const QString& sql, const kvt::db::Params& p = {});
// The chosen item's code; 0 when none is.
int CodigoDaLista(const QComboBox* lista);
void EscolheCodigo(QComboBox* lista, int codigo);
// An empty list named `nome` (tests find it by that name).
QComboBox* ListaNomeada(QWidget* pai, const char* nome);
// As EncheListaCodigoNome, with `primeiro` ("Todos os …") first, code 0.
void EncheListaComTodos(QComboBox* lista, const QString& primeiro, const QString& sql);
// The group and product lists of the stock screens: "Todos os Grupos" / "Todos os Produtos" (0)
// first, then the register by name and code, the first item chosen.
QComboBox* ListaTodosGrupos(QWidget* pai, const char* nome);
QComboBox* ListaTodosProdutos(QWidget* pai, const char* nome);
// Enter in each field of `ordem` but the last moves to the one after it.
void EnterEncadeado(kvt::shell::EventWiring& eventos, std::span<QWidget* const> ordem);
// An amount box's keys: Enter moves to `seguinte`, "." types the decimal comma, digits and
// separators pass ("-" too where `negativo`).
void TeclaValorLinha(int& keyAscii, QWidget* seguinte, bool negativo);
// The product typed in `produto` (`texto`, trimmed): six digits or more are a barcode, never a
// code, and are replaced in both by the product's code. False, with the box emptied and focused,
// for a barcode no product has.
bool CodigoDeBarraNoCampo(QLineEdit* produto, QString& texto);
// "Deseja excluir este registro?" when the line shown has a product.
bool ConfirmaExclusaoLinha(const QLineEdit* produto);
// A line just saved (`pendente`): the next line is typed at once, Novo clicked on the next turn of
// the event loop if the screen is still browsing and Novo may be pressed then. Clears `pendente`.
void NovoEmSeguida(bool& pendente, const kvt::shell::TelaCadastro* tela, QPushButton* novo);

// The key of a line chosen in a lookup or in the grid: date, product, document as shown.
struct LinhaEscolhida {
    QDate data;
    int produto = 0;
    QString documento;
};
// The lookup's answer in gString ("date|@|product|@|document|@|"), cleared after; none when
// nothing was chosen.
std::optional<LinhaEscolhida> LinhaDaConsulta();
// The line of the grid's current row (date in column 0, product in 8, document in 1); none on an
// empty row.
std::optional<LinhaEscolhida> LinhaDaGrade(const QTableWidget* grade);

// After a delete: the company's last line, if any, becomes the line shown (`atual`, `temAtual`).
template <class R>
bool UltimaLinhaDepoisDeExcluir(R& atual, bool& temAtual, int empresa)
{
    temAtual = false;
    R r;
    if (!r.LocalizarUltimo(empresa)) return false;
    atual = r;
    temAtual = true;
    return true;
}

// The moves of a line screen over the record `r` (copied from the line shown): the first and the
// last of the company, the previous and the next; the messages at the ends as the screens show
// them. True with the line found in `r`.
template <class R>
bool MoveLinhaEstoque(R& r, kvt::shell::TelaCadastro::Movimento m, int empresa, bool temAtual, bool avisaUltimo,
                      QPushButton* anterior, QPushButton* proximo)
{
    using Movimento = kvt::shell::TelaCadastro::Movimento;
    const QString semRegistro = QStringLiteral("Não há registro nesta empresa.");
    const QString verificacao = QStringLiteral("Erro de Verificação!");
    bool achou = false;
    switch (m) {
    case Movimento::Primeiro:
        achou = r.LocalizarPrimeiro(empresa);
        if (!achou) kvt::ui::MsgBox(semRegistro, kvt::ui::vbOKOnly, verificacao);
        else proximo->setFocus();
        break;
    case Movimento::Anterior:
        achou = temAtual && r.LocalizarAnterior();
        if (!achou) {
            kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
            proximo->setFocus();
        }
        break;
    case Movimento::Proximo:
        achou = temAtual && r.LocalizarProximo();
        if (!achou) {
            kvt::ui::MsgBox(QStringLiteral("Fim de Arquivo."), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
            anterior->setFocus();
        }
        break;
    case Movimento::Ultimo:
        achou = r.LocalizarUltimo(empresa);
        if (achou) anterior->setFocus();
        else if (avisaUltimo) kvt::ui::MsgBox(semRegistro, kvt::ui::vbOKOnly, verificacao);
        break;
    }
    return achou;
}

}  // namespace kvt::stock
