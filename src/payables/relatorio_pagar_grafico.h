#pragma once
// "Relação de Contas à Pagar Especial" (lst_contas_pagar2): the current company's open payables
// due in a range, drawn in centimetres on the graphic printer with a framed header on every page
// and the total box last; with "Imprime Resumo dos Postos" ticked, the group summary instead: the
// payables of every station of the company's group, totalled by due date, place of payment and
// station on landscape Letter pages.

#include "payables/relatorio_pagar_tela.h"
#include "platform/currency.h"

#include <QImage>
#include <array>
#include <vector>

class QLabel;

namespace kvt::print { class Printer; }

namespace kvt::payables {

// The columns of the group summary: the group's members in the group's order (at most 11).
struct ColunasResumo {
    QString nomeGrupo;
    std::vector<std::pair<int, QString>> empresas;   // code, short name
    QStringList foraDoResumo;                        // members beyond the 11th
};
ColunasResumo ColunasDoGrupo(int empresa);

class lst_contas_pagar2 : public TelaRelatorioPagar {
    Q_OBJECT
public:
    explicit lst_contas_pagar2(QWidget* parent = nullptr);

    QLabel* Picture1;

protected:
    bool Visualizar() override { return false; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    void ImprimeRelacao(kvt::print::Printer& p, const kvt::db::Recordset& rs);
    void AjustaParadas(kvt::print::Printer& p, const kvt::db::Recordset& rs);
    void ImprimeCabecalho(kvt::print::Printer& p, double L);
    void ImprimeTotal(kvt::print::Printer& p, double B);
    void ImprimeResumo(kvt::print::Printer& p);
    void ImprimeCabecalhoResumo(kvt::print::Printer& p, const ColunasResumo& colunas, double& Y);
    void cabecalhoSelecao(kvt::print::Printer& p, double x);
    QImage figura_;
    int pagina_ = 0;
    kvt::Currency total_;
    std::array<double, 8> paradas_{};
};

}  // namespace kvt::payables
