#include "fiscal/consulta_mapa_resumo.h"

#include "shell/event_wiring.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMapaResumo.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kvt::fiscal {

namespace {

struct ColunaMapa {
    kvt::shell::ColunaGrade grade;
    const char* coluna;
};

const ColunaMapa kColunas[] = {
    {{"Data", 1200}, "Data"},
    {{"Número", 800}, "Numero"},
    {{"ECF Número", 800}, "ECF Numero"},
    {{"Cont. Operação Inicial", 1500}, "Contagem de Operacao Inicial"},
    {{"Cont. Operação Final", 1500}, "Contagem de Operacao Final"},
    {{"Totalizador Geral Final", 1500}, "Totalizador Geral Final"},
    {{"Totalizador Geral Inicial", 1500}, "Totalizador Geral Inicial"},
    {{"Cancelamento de Item", 1500}, "Cancelamento de Item"},
    {{"Valor Contabil", 1000}, "Valor Contabil"},
    {{"Isentas", 1500}, "Isentas"},
    {{"Nao Incidencia", 1500}, "Nao Incidencia"},
    {{"Substituicao Tributaria", 1500}, "Substituicao Tributaria"},
    {{"ICMS 17", 800}, "ICMS 17"},
    {{"Contador de Reducoes Z", 1500}, "Contador de Reducoes Z"},
    {{"Observacao 1", 2000}, "Observacao 1"},
    {{"Observacao 2", 2000}, "Observacao 2"},
};

const QString kSql = QStringLiteral(R"(SELECT Data, Numero, [ECF Numero], [Contagem de Operacao Inicial], [Contagem de Operacao Final],
       [Totalizador Geral Final], [Totalizador Geral Inicial], [Cancelamento de Item],
       [Valor Contabil], Isentas, [Nao Incidencia], [Substituicao Tributaria], [ICMS 17],
       [Contador de Reducoes Z], [Observacao 1], [Observacao 2]
  FROM Mapa_Resumo
 WHERE Empresa = ?
   AND )");

kvt::shell::DefinicaoPesquisa definicaoConsulta()
{
    const kvt::records::Tabela& tabela = cMapaResumo::declaracao();
    kvt::shell::DefinicaoPesquisa d{.nome = QStringLiteral("consulta_mapa_resumo"),
                                    .titulo = QStringLiteral("Consulta de Mapa Resumo"),
                                    .tabela = &tabela,
                                    .sql = kSql,
                                    .ordem = QStringLiteral("\n ORDER BY Data, Numero"),
                                    .resposta = {0, 1, 2},
                                    .chaveCondicao = QStringLiteral("consulta_mapa_resumo"),
                                    .operadorPadrao = QStringLiteral("Igual"),
                                    .erroDoBanco = true,
                                    .qualificada = false,
                                    .saiLimpa = true,
                                    .tamanho = {900, 500}};
    for (const ColunaMapa& c : kColunas) {
        d.colunas.push_back(c.grade);
        d.tipos.push_back(tabela.coluna(QString::fromUtf8(c.coluna))->tipo);
    }
    return d;
}

}  // namespace

consulta_mapa_resumo::consulta_mapa_resumo(QWidget* parent) : TelaPesquisa(definicaoConsulta(), parent)
{
    grid_consulta = grade();
    grid_consulta->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
}

// Only a row of a sheet (its date) answers.
QString consulta_mapa_resumo::RespostaDaLinha(int linha) const
{
    const QTableWidgetItem* data = linha >= 0 ? grid_consulta->item(linha, 0) : nullptr;
    if (!data || !LeData(data->text()).isValid()) return {};
    return TelaPesquisa::RespostaDaLinha(linha);
}

}  // namespace kvt::fiscal
