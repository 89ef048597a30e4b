/*
 * Helpers shared by report screens: key handlers that pass the focus on, a page line, a fuel
 * lookup and the date step after a run. The two forms of AvancaDatasAposRodada apply the same user
 * test and differ in where the setting comes from: one reads it from the parameters, the other is
 * handed it. Both write the boxes through avancaDatas and answer whether they did.
 */
#include "reports/kvt_relatorios_caixa.h"

#include "platform/format.h"
#include "records/cParametro.h"
#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace kvt::reports {

std::function<void(int&)> EnterVaiPara(QWidget* proximo)
{
    // The lambda keeps the bare pointer, so `proximo` must outlive the handler.
    return [proximo](int& k) {
        if (kvt::shell::TeclaEnter(k)) proximo->setFocus();
    };
}

void EnterCopiaLista(int& keyAscii, QComboBox* inicial, QComboBox* final)
{
    if (!kvt::shell::TeclaEnter(keyAscii)) return;
    final->setCurrentIndex(inicial->currentIndex());
    final->setFocus();
}

QString LinhaEmpresaPagina(int pagina)
{
    return kvt::shell::LinhaModelo(kvt::shell::Moldura(80))
        .escreve(3, gNomeEmpresa, 40)
        .escreve(68, QStringLiteral("Página, ") + Format(pagina, QStringLiteral("000")));
}

int IndiceCombustivelCaixa(const QString& codigo)
{
    const QString c = codigo.trimmed();
    for (size_t i = 0; i < kCombustiveisCaixa.size(); ++i)
        if (c == QLatin1String(kCombustiveisCaixa[i].codigo)) return int(i);
    return -1;
}

int UsuarioAvancaData()
{
    cParametro p;
    return p.LocalizarCodigo(gEmpresa, QStringLiteral("CodigoUsuarioAvancaData")) ? int(p.ValorInteiro) : 0;
}

namespace {

void avancaDatas(QLineEdit* inicial, QLineEdit* final, const QDate& deRodada, const QDate& ateRodada)
{
    inicial->setText(kvt::shell::DataTexto(deRodada.addDays(1)));
    final->setText(kvt::shell::DataTexto(ateRodada.addDays(1)));
}

}  // namespace

bool AvancaDatasAposRodada(QLineEdit* inicial, QLineEdit* final, const QDate& deRodada, const QDate& ateRodada)
{
    // Level 4 passes whatever the user; the test on user 0 keeps a missing setting, also 0, from
    // matching. The setting is read last, when the other tests leave the answer open.
    if (gNivelAcessoUsuario != 4 && (gUsuario == 0 || gUsuario != UsuarioAvancaData())) return false;
    avancaDatas(inicial, final, deRodada, ateRodada);
    return true;
}

bool AvancaDatasAposRodada(QLineEdit* inicial, QLineEdit* final, const QDate& deRodada, const QDate& ateRodada,
                           int usuarioAvancaData)
{
    if (gNivelAcessoUsuario != 4 && (gUsuario == 0 || gUsuario != usuarioAvancaData)) return false;
    avancaDatas(inicial, final, deRodada, ateRodada);
    return true;
}

}  // namespace kvt::reports
