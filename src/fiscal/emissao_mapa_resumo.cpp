#include "fiscal/emissao_mapa_resumo.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <QString>
#include <QGroupBox>

namespace kvt::fiscal {

namespace {

const CabecalhoLivro& cabecalhoBase()
{
    static const CabecalhoLivro c{
        .titulo = QStringLiteral("MAPA RESUMO E.C.F. (EQUIPAMENTO EMISSOR DE CUPOM FISCAL) - MR"),
        .numero = {},
        .data = {},
        .regrasSubtitulo = {{3.5, 6.7}, {14.6, 26}},
        .colunasInteiras = {0.8, 1.6, 2.4, 3.5, 6.7, 8.6, 10.6, 12.6, 14.6, 20},
        .colunasInferiores = {4.4, 16.4, 18.2, 21.8, 23.6, 25.4},
        .titulos = {{0, 0.8, "DIA", 2.3},
                    {0.8, 1.6, "ECF", 2.2}, {0.8, 1.6, "N.", 2.6},
                    {1.6, 2.4, "CONT", 1.9}, {1.6, 2.4, "RED.", 2.3}, {1.6, 2.4, "Z", 2.7},
                    {2.4, 3.5, "COO", 2.2}, {2.4, 3.5, "FINAL", 2.6},
                    {3.5, 6.7, "DOCUMENTO", 1.8}, {3.5, 6.7, "PRÉ-IMPRESSO", 2.2},
                    {3.5, 4.4, "SER.", 2.7}, {4.4, 6.7, "N. ORDEM", 2.7},
                    {6.7, 8.6, "VENDA", 2.2}, {6.7, 8.6, "BRUTA", 2.6},
                    {8.6, 10.6, "DESCONTO E", 2.2}, {8.6, 10.6, "CANCELAM.", 2.6},
                    {10.6, 12.6, "TOTALIZ.", 2.2}, {10.6, 12.6, "DE ISS", 2.6},
                    {12.6, 14.6, "VALOR", 2.2}, {12.6, 14.6, "CONTÁBIL", 2.6},
                    {14.6, 16.4, "ISENTAS", 2.55},
                    {16.4, 18.2, "NÃO", 2.55}, {16.4, 18.2, "INCIDÊNCIA", 2.85},
                    {18.2, 20, "SUBSTITUIÇ.", 2.55}, {18.2, 20, "TRIBUTÁRIA", 2.85},
                    {20, 26, "BASE DE CÁLCULO", 2.0},
                    {20, 21.8, "ICMS", 2.55}, {20, 21.8, "12%", 2.85},
                    {21.8, 23.6, "ICMS", 2.55}, {21.8, 23.6, "17%", 2.85},
                    {23.6, 25.4, "IMPOSTO", 2.55}, {23.6, 25.4, "DEBITADO", 2.85},
                    {25.4, 26, " ", 2.55}}};
    return c;
}

constexpr double kColunasLinha[] = {0, 0.8, 1.6, 2.4, 3.5, 4.4, 6.7, 8.6, 10.6, 12.6,
                                    14.6, 16.4, 18.2, 20, 21.8, 23.6, 25.4, 26};
const std::vector<double> kColunasTotais = {6.7, 8.6, 10.6, 12.6, 14.6, 16.4, 18.2, 20, 21.8, 23.6, 25.4};

// Y moves in fixed steps of four places, so 31 lines always fit a sheet.
}  // namespace

emissao_mapa_resumo::emissao_mapa_resumo(QWidget* parent)
    : TelaEmissaoMapaResumo("emissao_mapa_resumo", QStringLiteral("Emissão do Mapa Resumo do ECF"), parent)
{
    auto* rotulo = new QLabel(QStringLiteral("&Observação"), frm_dados);
    for (int i = 0; i < 2; ++i) {
        txtObservacao[size_t(i)] = new QLineEdit(frm_dados);
        txtObservacao[size_t(i)]->setObjectName(QStringLiteral("txtObservacao_%1").arg(i));
        grade()->addWidget(txtObservacao[size_t(i)], 3 + i, 1, 1, 2);
    }
    rotulo->setBuddy(txtObservacao[0]);
    grade()->addWidget(rotulo, 3, 0);
    encadeiaEnter({msk_data, msk_data_i, msk_data_f, txtObservacao[0], txtObservacao[1]});
    terminaLayout();
}

emissao_mapa_resumo::~emissao_mapa_resumo() = default;

void emissao_mapa_resumo::liberaObjetos() { empresa_.reset(); }

void emissao_mapa_resumo::ImprimeMapaResumo()
{
    if (!PreparaImpressao()) return;
    ImprimeCabecalho();
    ImprimeMovimento();
    ImprimeRodape();
    cmd_sair->setFocus();
}

bool emissao_mapa_resumo::PreparaImpressao()
{
    imprime_ = 1;
    if (!LeMargensMapaResumo(margens_)) return false;
    Y_ = margens_.superior;
    totais_ = {};
    // Read before anything is drawn, so a failed query leaves no half-printed sheet.
    rs_ = gConexao->AbreRecordset(
        R"(SELECT Data, [ECF Numero], [Contador de Reducoes Z], [Contagem de Operacao Final],
                  [Totalizador Geral Inicial], [Totalizador Geral Final], [Cancelamento de Item], Acrescimo,
                  Desconto, [Valor Contabil], Isentas, [Nao Incidencia], [Substituicao Tributaria],
                  [ICMS 12], [ICMS 17]
             FROM Mapa_Resumo
            WHERE Empresa = ? AND Data BETWEEN ? AND ?
            ORDER BY Data, [ECF Numero], Numero)",
        {gEmpresa, dataInicial(), dataFinal()});
    if (rs_.failed()) {
        kvt::ui::MsgBox("Não foi possível ler o Mapa Resumo: " + rs_.error(), kvt::ui::vbCritical,
                        QStringLiteral("Atenção!"));
        rs_ = {};
        return false;
    }
    return true;
}

void emissao_mapa_resumo::ImprimeCabecalho()
{
    if (!empresa_) empresa_ = std::make_unique<cEmpresa>();
    CabecalhoLivro c = cabecalhoBase();
    const QDate di = dataInicial();
    if (!kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("MapaResumoOcultaNumero")))
        c.numero = Format(di.month(), QStringLiteral("00")) + u'/' + Format(di.year(), QStringLiteral("0000"));
    c.data = msk_data_f->text();
    Y_ = ImprimeCabecalhoLivro(ImpressoraMapaResumo(), margens_.esquerda, Y_, c, *empresa_);
}

void emissao_mapa_resumo::ImprimeMovimento()
{
    for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext()) ImprimeLinha();
    rs_ = {};
}

void emissao_mapa_resumo::ImprimeLinha()
{
    kvt::print::Printer& p = ImpressoraMapaResumo();
    if (Y_ > 16) {
        p.NewPage();
        Y_ = margens_.superior;
        ImprimeCabecalho();
    }
    PaginaMapaResumo pg(p, margens_.esquerda, 0, imprime_ != 0);
    pg.fonte(8, false);
    Y_ = ProximaLinhaLivro(Y_);
    for (double x : kColunasLinha) pg.vertical(x, Y_, Y_ + 0.5);
    pg.horizontal(0, 26, Y_ + 0.5);

    const auto moeda = [&](const char* c) { return rs_.field(QString::fromUtf8(c)).toCurrency(); };
    const kvt::Currency vendaBruta = moeda("Totalizador Geral Final") - moeda("Totalizador Geral Inicial");
    const kvt::Currency descontos = moeda("Cancelamento de Item") + moeda("Desconto") - moeda("Acrescimo");
    const kvt::Currency icms12 = moeda("ICMS 12"), icms17 = moeda("ICMS 17");
    const kvt::Currency imposto = ImpostoDebitado(icms12, icms17);
    const double y = Y_ + 0.15;
    pg.centro(Format(rs_.field("Data").toDate().day(), QStringLiteral("00")), 0, 0.8, y);
    pg.centro(Format(rs_.field("ECF Numero").toInt(), QStringLiteral("00")), 0.8, 1.6, y);
    pg.direita(Format(rs_.field("Contador de Reducoes Z").toInt(), QStringLiteral("#####0")), 1.6, 2.4, y);
    pg.direita(Format(rs_.field("Contagem de Operacao Final").toInt(), QStringLiteral("#####0")), 2.4, 3.5, y);
    pg.direita(FormataValorMapa(vendaBruta), 6.7, 8.6, y);
    pg.direita(FormataValorMapa(descontos), 8.6, 10.6, y);
    pg.direita(FormataValorMapa({}), 10.6, 12.6, y);
    pg.direita(FormataValorMapa(moeda("Valor Contabil")), 12.6, 14.6, y);
    pg.direita(FormataValorMapa(moeda("Isentas")), 14.6, 16.4, y);
    pg.direita(FormataValorMapa(moeda("Nao Incidencia")), 16.4, 18.2, y);
    pg.direita(FormataValorMapa(moeda("Substituicao Tributaria")), 18.2, 20, y);
    pg.direita(FormataValorMapa(icms12), 20, 21.8, y);
    pg.direita(FormataValorMapa(icms17), 21.8, 23.6, y);
    pg.direita(FormataValorMapa(imposto), 23.6, 25.4, y);

    totais_.vendaBruta += vendaBruta;
    totais_.descontosCancelamentos += descontos;
    totais_.valorContabil += moeda("Valor Contabil");
    totais_.isentas += moeda("Isentas");
    totais_.naoIncidencia += moeda("Nao Incidencia");
    totais_.substituicao += moeda("Substituicao Tributaria");
    totais_.icms12 += icms12;
    totais_.icms17 += icms17;
    totais_.impostoDebitado += imposto;
}

void emissao_mapa_resumo::ImprimeRodape()
{
    PaginaMapaResumo pg(ImpressoraMapaResumo(), margens_.esquerda, 0, imprime_ != 0);
    ImprimeTotaisRodapeLivro(pg, Y_,
                             {{6.7, 8.6, totais_.vendaBruta}, {8.6, 10.6, totais_.descontosCancelamentos},
                              {10.6, 12.6, {}}, {12.6, 14.6, totais_.valorContabil}, {14.6, 16.4, totais_.isentas},
                              {16.4, 18.2, totais_.naoIncidencia}, {18.2, 20, totais_.substituicao},
                              {20, 21.8, totais_.icms12}, {21.8, 23.6, totais_.icms17},
                              {23.6, 25.4, totais_.impostoDebitado}},
                             kColunasTotais, txtObservacao[0]->text(), txtObservacao[1]->text(), false);
}

}  // namespace kvt::fiscal
