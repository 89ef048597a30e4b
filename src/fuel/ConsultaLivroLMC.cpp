/*
 * Sets up the search screen over LivroLMC: definicaoLivros describes query, grid and answer to the
 * TelaPesquisa base, and the two overrides supply the query's leading values. The book type passes
 * from gString through tipoLivro_ into those values.
 */
#include "fuel/ConsultaLivroLMC.h"

#include "records/cLivroLmc.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::fuel {

namespace {

kvt::shell::DefinicaoPesquisa definicaoLivros()
{
    using kvt::records::Tipo;
    constexpr Qt::Alignment C = Qt::AlignCenter, R = Qt::AlignRight | Qt::AlignVCenter, L = Qt::AlignLeft | Qt::AlignVCenter;
    kvt::shell::DefinicaoPesquisa d;
    d.nome = QStringLiteral("ConsultaLivroLMC");
    d.titulo = QStringLiteral("Consulta Livro do LMC");
    d.nomeGrade = QStringLiteral("MSFlexGrid1");
    d.tabela = &cLivroLmc::declaracao();
    // Ends in "AND ", so it is no whole statement until a condition is added before `ordem`.
    d.sql = QStringLiteral(R"(SELECT [Tipo de Livro], [Tipo de Combustivel], [Data Inicial], [Data Final], [Pagina Inicial],
       [Pagina Final], [Numero do Livro]
  FROM LivroLMC
 WHERE Empresa = ? AND [Tipo de Livro] = ? AND )");
    d.ordem = QStringLiteral(" ORDER BY [Data Inicial], [Tipo de Combustivel]");
    d.colunas = {{"Tipo de Livro", 1100, C}, {"Tipo de Combustível", 1100, C}, {"Data Inicial", 1000, C},
                 {"Data Final", 1000, C},    {"Pág.Inicial", 1000, R},         {"Pág.Final", 1000, R},
                 {"Número do Livro", 1200, L}};
    // Goes by position, like `colunas` and the indexes in `resposta`: a change in the SELECT's
    // order must be repeated in all three.
    d.tipos = {Tipo::Texto, Tipo::Texto, Tipo::Data, Tipo::Data, Tipo::Longo, Tipo::Longo, Tipo::Longo};
    d.resposta = {0, 1, 2};
    d.chaveCondicao = QStringLiteral("ConsultaLivroLMC");
    d.ausente = kvt::shell::ItemAusente::UltimoDaLista;
    // The registry has no "Data": its first day, so that the default date is a condition the
    // column takes.
    d.campoPadrao = QStringLiteral("Data Inicial");
    d.qualificada = false;
    d.teclasNumericas = true;
    d.saiLimpa = true;
    d.tamanho = {780, 420};
    return d;
}

}  // namespace

ConsultaLivroLMC::ConsultaLivroLMC(QWidget* parent) : TelaPesquisa(definicaoLivros(), parent) { MSFlexGrid1 = grade(); }

// Keeps its own copy because gString also carries the answer back.
void ConsultaLivroLMC::LeParametros() { tipoLivro_ = gString; }

// The order follows the question marks in the SQL: company, then book type.
kvt::db::Params ConsultaLivroLMC::ParametrosPesquisa() const { return {gEmpresa, tipoLivro_}; }

}  // namespace kvt::fuel
