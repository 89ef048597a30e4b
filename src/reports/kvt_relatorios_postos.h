#pragma once
// What the reports over the stations of the group share: the group's settings (section
// "GRUPO DE EMPRESAS": "Nome do Grupo" and "Nome Abreviado das Empresas"), the station register
// read once a run, the screen with the dates and, on most, the shift lists, and the heading block.
//
// Every figure of these reports is read in one statement grouped by station for all stations at
// once; each station's figure is then taken from the answer by its code (a map key, so any code
// is a station of its own).

#include "platform/currency.h"
#include "platform/db/value.h"
#include "shell/kvt_relatorio_datas.h"

#include <QStringList>
#include <map>
#include <vector>

class QComboBox;

namespace kvt::shell {
class RoteiroTexto;
}

namespace kvt::reports {

struct GrupoEmpresas {
    QString nome;             // "Nome do Grupo"
    QStringList abreviados;   // "Nome Abreviado das Empresas", each cut to 13 characters
};
GrupoEmpresas LeGrupoEmpresas();

struct Posto {
    int codigo = 0;
    QString nome;
    bool inativo = false;
};
// The register of the stations in code order, inactive ones included.
std::vector<Posto> LePostos();

// A station's figure from an answer grouped by station (0 for a station without rows).
inline kvt::Currency DoPosto(const std::map<int, kvt::Currency>& m, int codigo)
{
    const auto it = m.find(codigo);
    return it == m.end() ? kvt::Currency() : it->second;
}

// One figure per station: `figura` summed over the rows of `tabela` that meet `condicoes` (the text
// of a WHERE clause, its values bound from `params`).
struct SomaPorPosto {
    QString figura;
    QString tabela;
    QString condicoes;
    kvt::db::Params params;
};
// Several of them in one statement; each answer by station, in the order asked.
std::vector<std::map<int, kvt::Currency>> SomasPorPosto(const std::vector<SomaPorPosto>& somas);

// The percentage of a part over a whole, rounded to four places; blank when the whole is zero.
QString PercentualPostos(kvt::Currency parte, kvt::Currency todo, const QString& formato);

class RelatorioPostos : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    QComboBox* cbo_periodo_i = nullptr;
    QComboBox* cbo_periodo_f = nullptr;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    // `periodos`: the screen has the two shift lists after the dates.
    RelatorioPostos(const QString& nomeTela, const QString& titulo, bool periodos, QWidget* parent);

    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }
    // Defaults of the first activation: the range (the day before the default date unless told)
    // and the field that takes the focus.
    virtual void PrimeiraAtivacao();
    // The field after the dates: the first shift list, or the last of the chain.
    QWidget* depoisDasDatas() const;
    // Enter moves through the fields to `ultimo`.
    void encadeia(QWidget* ultimo);

    int periodoInicial() const;
    int periodoFinal() const;

    // The heading block of a run: the script opened on the first call, the page line with the
    // company and the page number, the title line with the city and the issue date, and the
    // period line; `turnos` adds the shifts. Lines of `largura` (80 or padded to 137).
    void cabecalho(kvt::shell::RoteiroTexto& r, const QString& titulo, bool turnos, int largura = 80,
                   bool margem = false) const;

private:
    QWidget* ultimo_ = nullptr;
};

}  // namespace kvt::reports
