#pragma once
// The runtime errors of conversion that the shared routines raise and the screens' handlers
// catch and show (their number and their Portuguese description).

#include <QString>
#include <stdexcept>

namespace kvt {

class ErroConversao : public std::runtime_error {
public:
    static constexpr int ChamadaInvalida = 5;
    static constexpr int Estouro = 6;
    static constexpr int TiposIncompativeis = 13;

    explicit ErroConversao(int numero = TiposIncompativeis, const QString& descricao = QString())
        : std::runtime_error((descricao.isEmpty() ? descricaoPadrao(numero) : descricao).toStdString()),
          numero_(numero),
          descricao_(descricao.isEmpty() ? descricaoPadrao(numero) : descricao)
    {
    }

    int numero() const { return numero_; }
    QString descricao() const { return descricao_; }

    static QString descricaoPadrao(int numero)
    {
        switch (numero) {
        case ChamadaInvalida: return QStringLiteral("Chamada de procedimento ou argumento inválido");
        case Estouro: return QStringLiteral("Estouro");
        default: return QStringLiteral("Tipos incompatíveis");
        }
    }

private:
    int numero_;
    QString descricao_;
};

}  // namespace kvt
