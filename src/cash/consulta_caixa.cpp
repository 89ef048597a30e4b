#include "cash/consulta_caixa.h"

#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoFinanceiro.h"

namespace kvt::cash {

namespace {

using kvt::records::Tipo;

kvt::shell::DefinicaoPesquisa definicaoConsulta(consulta_caixa::Tipo t)
{
    if (t == consulta_caixa::Tipo::Composicao)
        // A line whose kind or employee is no longer registered still shows, those names blank.
        return {.nome = QStringLiteral("consulta_movimento_composicao_caixa"),
                .titulo = QStringLiteral("Consulta Movimento de Composição de Caixa"),
                .tabela = &cMovimentoComposicaoCaixa::declaracao(),
                .colchetes = true,
                .sql = QStringLiteral(R"(SELECT Movimento_Composicao_Caixa.Data, Movimento_Composicao_Caixa.Periodo,
       Movimento_Composicao_Caixa.[Numero da Ilha], Movimento_Composicao_Caixa.[Tipo do Movimento],
       Movimento_Composicao_Caixa.[Codigo da Composicao], Composicao_Caixa.Nome AS NomeComposicao,
       Movimento_Composicao_Caixa.Valor, Movimento_Composicao_Caixa.[Codigo do Funcionario], Funcionario.Nome
  FROM Movimento_Composicao_Caixa
  LEFT JOIN Composicao_Caixa ON Composicao_Caixa.Codigo = Movimento_Composicao_Caixa.[Codigo da Composicao]
  LEFT JOIN Funcionario ON Funcionario.Empresa = Movimento_Composicao_Caixa.Empresa
                       AND Funcionario.Codigo = Movimento_Composicao_Caixa.[Codigo do Funcionario]
 WHERE Movimento_Composicao_Caixa.Empresa = ?
   AND )"),
                .ordem = QStringLiteral(" ORDER BY Movimento_Composicao_Caixa.Data, Movimento_Composicao_Caixa.Periodo,"
                               " Movimento_Composicao_Caixa.[Numero da Ilha], Movimento_Composicao_Caixa.[Tipo do Movimento]"),
                .colunas = {{"Data", 1000, Qt::AlignCenter}, {"Período", 700, Qt::AlignCenter},
                 {"Número da Ilha", 800, Qt::AlignCenter}, {"Tipo do Movimento", 900, Qt::AlignCenter},
                 {"Código da Composição", 1000, Qt::AlignCenter}, {"Nome da Composição", 2500, Qt::AlignLeft},
                 {"Valor", 1100, Qt::AlignRight}, {"Cod.", 600, Qt::AlignRight}, {"Nome", 2500, Qt::AlignLeft}},
                .tipos = {Tipo::Data, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Texto,
                          Tipo::Moeda, Tipo::Inteiro, Tipo::Texto},
                .resposta = {0, 1, 2, 3, 4}};
    // The history is the standard entry the cash book keeps; an entry without one still shows.
    return {.nome = QStringLiteral("consulta_movimento_caixa"),
            .titulo = QStringLiteral("Consulta Movimento de Caixa"),
            .tabela = &cMovimentoFinanceiro::declaracao(),
            .colchetes = true,
            .sql = QStringLiteral(R"(SELECT Movimento_Caixa.Data, Movimento_Caixa.[Numero do Movimento], Movimento_Caixa.Valor,
       Movimento_Caixa.[Numero da Conta Debito], Movimento_Caixa.[Codigo do Historico], HistoricoPadrao.Nome,
       Movimento_Caixa.[Numero do Documento], Movimento_Caixa.Complemento
  FROM Movimento_Caixa
  LEFT JOIN HistoricoPadrao ON HistoricoPadrao.Codigo = Movimento_Caixa.[Codigo do Historico]
 WHERE Movimento_Caixa.Empresa = ?
   AND )"),
            .ordem = QStringLiteral(" ORDER BY Movimento_Caixa.Data, Movimento_Caixa.[Numero do Movimento]"),
            .colunas = {{"Data", 1000, Qt::AlignCenter}, {"Número do Movimento", 1000, Qt::AlignRight},
             {"Valor", 1100, Qt::AlignRight}, {"Número da Conta Débito", 1200, Qt::AlignCenter},
             {"Código do Histórico", 900, Qt::AlignRight}, {"Histórico", 2500, Qt::AlignLeft},
             {"Número do Documento", 1200, Qt::AlignLeft}, {"Complemento", 3000, Qt::AlignLeft}},
            .tipos = {Tipo::Data, Tipo::Inteiro, Tipo::Moeda, Tipo::Texto, Tipo::Inteiro, Tipo::Texto, Tipo::Texto,
                      Tipo::Texto},
            .resposta = {0, 1},
            .chaveCondicao = QStringLiteral("consulta_movimento_caixa")};
}

}  // namespace

consulta_caixa::consulta_caixa(Tipo tipo, QWidget* parent) : TelaPesquisa(definicaoConsulta(tipo), parent)
{
    grid_consulta = grade();
}

}  // namespace kvt::cash
