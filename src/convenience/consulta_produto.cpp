// The product lookup of the products-and-stock subsystem, reached by program name from the sale
// screens of the forecourt and the shop.

#include "convenience/consulta_produto.h"

#include "convenience/grade_produtos.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cProduto.h"
#include "records/schema.h"
#include "shell/event_wiring.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kvt::convenience {

namespace {

// Hands the base lookup screen the settings in which this one differs; the constructor passes the
// result to TelaPesquisa before any member here is set, so it can depend on no state of the
// object.
kvt::shell::DefinicaoPesquisa definicaoConsulta()
{
    return {.nome = QStringLiteral("consulta_produto"),
            .titulo = QStringLiteral("Consulta de Produtos"),
            .nomeGrade = QStringLiteral("MSFlexGrid"),
            .tabela = &cProduto::declaracao(),
            .colchetes = true,
            .chaveCondicao = QStringLiteral("consulta_produto"),
            .ausente = kvt::shell::ItemAusente::UltimoDaLista,
            .campoPadrao = QStringLiteral("Nome"),
            .operadorPadrao = QStringLiteral("Semelhante"),
            .iconeErro = kvt::ui::vbInformation,
            .erroDoBanco = true,
            .qualificada = false,
            .ocultaAoEncher = true,
            .teclasNumericas = true,
            .condicaoInteira = true,
            .tamanho = {1000, 480}};
}

}  // namespace

consulta_produto::consulta_produto(QWidget* parent) : TelaPesquisa(definicaoConsulta(), parent)
{
    // The grid belongs to the base class, and this member is a second pointer to it, valid once
    // the base constructor has run.
    MSFlexGrid = grade();
    // TextWordWrap is a text flag rather than an alignment flag, hence the explicit conversion.
    MSFlexGrid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
}

// The comparison is exact: any other text, or an empty gString, leaves the full view. The flag
// later steers both the query and the grid's columns, so the two agree.
void consulta_produto::LeParametros() { balcao_ = RetiraCampoTexto(1, gString) == u"True"; }

QString consulta_produto::CondicaoPadrao() const { return QStringLiteral("A"); }

kvt::db::Recordset consulta_produto::ConsultaPesquisa(const CondicaoPesquisa& condicao)
{
    return BuscaProdutos(condicao.sql, condicao.parametros, balcao_);
}

void consulta_produto::MontaGrade() { MontaGradeProdutos(MSFlexGrid, balcao_); }

void consulta_produto::EncheGrade(const kvt::db::Recordset& rs) { PreencheGradeProdutos(MSFlexGrid, rs); }

// The row argument is ignored, as the code is read from the grid itself. A code of 37 answers
// "37|@|"; a code of 0 answers an empty string.
QString consulta_produto::RespostaDaLinha(int) const
{
    const int codigo = ProdutoDaGrade(MSFlexGrid);
    return codigo ? QString::number(codigo) + QStringLiteral("|@|") : QString();
}

// Barcodes are read one after another.
QWidget* consulta_produto::FocoDepoisDoOk()
{
    // The literal must match the list entry exactly, brackets included, or the focus goes to the
    // grid.
    if (cbo_campo->currentText() == u"[Codigo de Barra]") return txt_condicao;
    return MSFlexGrid;
}

}  // namespace kvt::convenience
